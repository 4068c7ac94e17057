#pragma once

#include <QPixmap>
#include <QSize>
#include <string_view>

namespace kv8::gui {

// The pictures the windows name in a control's Glyph (operation/Pictures.h), drawn here: the
// language flags (30 x 22) and the glyphs of the command buttons (32 x 32). A null pixmap for an
// empty or unknown name.
QPixmap DrawPicture(std::string_view name);
QSize PictureSize(std::string_view name);

}  // namespace kv8::gui
