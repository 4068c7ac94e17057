#pragma once

#include <QObject>
#include <QTranslator>
#include <QWidget>

namespace kv8::gui {

// Qt's own dialogs (file dialogs, message boxes) speak the caption language: Qt's Italian
// translations are installed while the captions are Italian. The log window's title comes from
// the caption catalogue, so its title says which language the logic has chosen.
class DialogLanguage final : public QObject {
 public:
  DialogLanguage() = default;
  ~DialogLanguage() override;
  DialogLanguage(const DialogLanguage&) = delete;
  DialogLanguage& operator=(const DialogLanguage&) = delete;

  void Follow(QWidget& logWindow);

 private:
  void Apply(const QString& title);

  QTranslator italian_;
  bool loaded_ = false;
  bool installed_ = false;
};

}  // namespace kv8::gui
