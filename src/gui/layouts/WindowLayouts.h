#pragma once

#include "gui/layouts/LayoutKit.h"

namespace kv8::gui {

// The main window: the navigation column on the left, the work panels stacked on the right.
void ArrangeMainWindow(LayoutKit& kit);
// The log window: its buttons, the memo, the progress bar.
void ArrangeLogWindow(LayoutKit& kit);
// The trend window: the plot, the series and the plot's buttons.
void ArrangeTrendWindow(LayoutKit& kit);
// The compare window: the file, the drive differences, the grid and the restore.
void ArrangeCompareWindow(LayoutKit& kit);
// The events window: the kind filter and the export over the table, the status line under it.
void ArrangeEventWindow(LayoutKit& kit);

// The work panels of the main window, one each.
void ArrangeSerialPanel(LayoutKit& kit);
void ArrangeOperatingPanel(LayoutKit& kit);
void ArrangeParameterPanel(LayoutKit& kit);
void ArrangeTestPanel(LayoutKit& kit);
void ArrangeFirmwarePanel(LayoutKit& kit);
void ArrangeMonitorPanel(LayoutKit& kit);

}  // namespace kv8::gui
