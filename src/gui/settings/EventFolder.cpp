#include "gui/settings/EventFolder.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace kv8::gui {

std::string EventFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative value is not a base directory and is ignored, as the base directory rules say.
  if (state.isEmpty() || QDir::isRelativePath(state)) {
    const QString home = QDir::homePath();
    if (home.isEmpty()) return {};
    state = home + "/.local/state";
  }
  return QDir::toNativeSeparators(state + "/kv8/events").toStdString();
}

}  // namespace kv8::gui
