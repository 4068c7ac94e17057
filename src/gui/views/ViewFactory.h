#pragma once

#include <QMainWindow>
#include <memory>

#include "forms/Application.h"
#include "gui/ControlView.h"
#include "gui/ViewSet.h"

namespace kv8::gui {

// The view of one control, its widget created in `parentArea`.
std::unique_ptr<ControlView> MakeView(const forms::Control& control, QWidget* parentArea,
                                      InputSink& sink);

// A view for every control of every window of the model, read directly: call it before the tool
// thread runs. The first window becomes `mainWindow`, the others windows owned by it; each
// container places the children it places itself. Adds the error box too.
void BuildViews(forms::Application& application, QMainWindow& mainWindow, InputSink& sink,
                ViewSet& views);

}  // namespace kv8::gui
