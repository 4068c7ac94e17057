#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace kv8::gui {

// What the "Informazioni" / "About" box says: the tool's version and git revision within
// `versionLine` (the caption language's sentence, "%1" standing for the version), the Qt it runs
// on and Qt's licence.
QString AboutText(const QString& versionLine);

// The button opens the box over `owner`, titled with the button's caption (the caption
// language's word) and with the version line as `versionLine` shows it then. The box does not
// block: the window goes on being served meanwhile.
void OpenAboutBoxOnClick(QAbstractButton& button, QWidget& owner, const QLabel* versionLine);

}  // namespace kv8::gui
