#pragma once

#include <QLineEdit>

namespace kv8::gui {

// A one-line entry field. Enter is reported, not edited (the handlers act on it); a digits-only
// field refuses other typed characters as the platform's edit does, while pasting stays
// possible; losing the focus to another control is reported, losing it to another window is not.
class EntryField final : public QLineEdit {
  Q_OBJECT

 public:
  explicit EntryField(QWidget* parent = nullptr);

  void SetNumbersOnly(bool numbersOnly) { numbersOnly_ = numbersOnly; }
  bool NumbersOnly() const { return numbersOnly_; }

 signals:
  void EnterPressed();
  void FocusLeft();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool numbersOnly_ = false;
};

// Whether the focus moved to another control of the same window (the platform's exit event),
// rather than to another window or a popup.
bool LeavesForAnotherControl(const QFocusEvent& event);
// A typed character that a digits-only field refuses.
bool RefusedByNumbersOnly(const QKeyEvent& event);

}  // namespace kv8::gui
