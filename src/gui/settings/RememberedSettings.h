#pragma once

#include <QByteArray>
#include <QRect>
#include <optional>
#include <ostream>

#include "ui/UserChoices.h"

namespace kv8::gui {

// What the tool keeps per user between runs: the user's choices in the window and where the two
// windows were.
struct RememberedSettings {
  ui::UserChoices choices;
  QByteArray mainWindowGeometry;        // as QWidget::saveGeometry gives it
  std::optional<QRect> logWindowPlace;  // its frame's place and size
};

// The user's settings file, in the usual per-user place ($XDG_CONFIG_HOME/kv8/kv8-tool.ini,
// else ~/.config/kv8/kv8-tool.ini). Needs the Qt application object.
QString RememberedSettingsFile();

// Reads the settings; a file that cannot be read or is not a settings file is ignored with a
// note on `notes`, and the tool starts as new.
RememberedSettings ReadRememberedSettings(std::ostream& notes);

// Writes the settings; a failure is noted on `notes` and changes nothing else.
void WriteRememberedSettings(const RememberedSettings& settings, std::ostream& notes);

}  // namespace kv8::gui
