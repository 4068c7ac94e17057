#pragma once

class QApplication;

namespace kv8::gui {

// The tool's look on every desktop: Qt's Fusion style, and a sans-serif font of the size the
// windows are laid out for (DejaVu Sans where the designer's Tahoma does not exist).
void ApplyLook(QApplication& application);

}  // namespace kv8::gui
