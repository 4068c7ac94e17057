#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace kv8::gui {

// What the "Informazioni" / "About" box says: the tool's version and git revision, the Qt it
// runs on and Qt's licence.
QString AboutText();

// The button opens the box over `owner`, titled with the button's caption (the caption
// language's word). The box does not block: the window goes on being served meanwhile.
void OpenAboutBoxOnClick(QAbstractButton& button, QWidget& owner);

}  // namespace kv8::gui
