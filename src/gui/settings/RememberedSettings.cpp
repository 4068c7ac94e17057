#include "gui/settings/RememberedSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QUtf8StringView>
#include <array>

namespace kv8::gui {
namespace {

constexpr char kOrganisation[] = "kv8";
constexpr char kApplication[] = "kv8-tool";

constexpr char kPortKey[] = "link/port";
constexpr std::array<const char*, 4> kLineSettingKeys = {"link/baud", "link/byteSize",
                                                         "link/parity", "link/stopBits"};
constexpr char kNodeKey[] = "link/node";
constexpr char kFastLinkKey[] = "link/fast";
constexpr char kLanguageKey[] = "window/language";
constexpr char kMainWindowKey[] = "window/mainGeometry";
constexpr char kLogWindowKey[] = "window/logPlace";

// QSettings reads almost anything as settings; a file of zeros (what a power cut can leave) or
// of binary garbage is no settings file all the same.
bool LooksLikeText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // nothing to judge; QSettings says the rest
  const QByteArray bytes = file.readAll();
  return !bytes.contains('\0') && QUtf8StringView(bytes).isValidUtf8();
}

QSettings UserSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
}

std::optional<std::string> Text(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(key);
  if (!value.isValid() || !value.canConvert<QString>()) return std::nullopt;
  return value.toString().toStdString();
}

// "true" or "false", as QSettings writes a bool; anything else is no choice. (QVariant::toBool
// would take any other text for true, and a stray word must not turn the fast link on.)
std::optional<bool> Flag(const QSettings& settings, const char* key) {
  const std::optional<std::string> text = Text(settings, key);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace

QString RememberedSettingsFile() {
  return UserSettings().fileName();
}

RememberedSettings ReadRememberedSettings(std::ostream& notes) {
  RememberedSettings remembered;
  const QSettings settings = UserSettings();
  const QFileInfo file(settings.fileName());
  // QSettings reads an unreadable file as an empty one; say so rather than forget silently.
  const bool unreadable = file.exists() && (!file.isFile() || !file.isReadable());
  if (unreadable || settings.status() != QSettings::NoError ||
      (file.exists() && !LooksLikeText(file.filePath()))) {
    notes << "kv8-tool: ignoring the settings in " << settings.fileName().toStdString() << " ("
          << (unreadable || settings.status() == QSettings::AccessError ? "cannot be read"
                                                                        : "not a settings file")
          << "); starting with the defaults\n";
    return remembered;
  }
  ui::UserChoices& choices = remembered.choices;
  choices.port = Text(settings, kPortKey);
  for (size_t i = 0; i < kLineSettingKeys.size(); ++i)
    choices.lineSettings[i] = Text(settings, kLineSettingKeys[i]);
  choices.node = Text(settings, kNodeKey);
  choices.fastLink = Flag(settings, kFastLinkKey);
  bool isNumber = false;
  const int language = settings.value(kLanguageKey).toInt(&isNumber);
  if (isNumber) choices.language = language;
  remembered.mainWindowGeometry = settings.value(kMainWindowKey).toByteArray();
  const QRect logPlace = settings.value(kLogWindowKey).toRect();
  if (logPlace.isValid()) remembered.logWindowPlace = logPlace;
  return remembered;
}

void WriteRememberedSettings(const RememberedSettings& remembered, std::ostream& notes) {
  QSettings settings = UserSettings();
  // Nothing of a file that could not be read is kept: it is written anew.
  settings.clear();
  const ui::UserChoices& choices = remembered.choices;
  auto write = [&settings](const char* key, const std::optional<std::string>& text) {
    if (text) settings.setValue(key, QString::fromStdString(*text));
  };
  write(kPortKey, choices.port);
  for (size_t i = 0; i < kLineSettingKeys.size(); ++i)
    write(kLineSettingKeys[i], choices.lineSettings[i]);
  write(kNodeKey, choices.node);
  if (choices.fastLink) settings.setValue(kFastLinkKey, *choices.fastLink);
  if (choices.language) settings.setValue(kLanguageKey, *choices.language);
  if (!remembered.mainWindowGeometry.isEmpty())
    settings.setValue(kMainWindowKey, remembered.mainWindowGeometry);
  if (remembered.logWindowPlace) settings.setValue(kLogWindowKey, *remembered.logWindowPlace);
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    notes << "kv8-tool: the settings could not be written to " << settings.fileName().toStdString()
          << '\n';
  }
}

}  // namespace kv8::gui
