#pragma once

#include <QLineEdit>

namespace kv8::gui {

// A one-line entry field. Enter is reported, not edited (the handlers act on it); a digits-only
// field refuses other typed characters as the platform's edit does, while pasting stays
// possible; losing the focus to another control is reported, losing it to another window is not.
//
// Text the user typed but has not confirmed with Enter is marked (italics in a blue frame) until
// Enter, until the field is emptied, or until the model puts its own text in: a typed target
// that was never sent must not pass for one that was. Blue, because the panels already paint
// fields red, yellow and lime for the drive's state.
class EntryField final : public QLineEdit {
  Q_OBJECT

 public:
  explicit EntryField(QWidget* parent = nullptr);

  void SetNumbersOnly(bool numbersOnly) { numbersOnly_ = numbersOnly; }
  bool NumbersOnly() const { return numbersOnly_; }

  bool Unconfirmed() const { return unconfirmed_; }
  // The model's text: shown as it is, and confirmed. Nothing changes when it is already shown.
  void ShowModelText(const QString& text);

 signals:
  void EnterPressed();
  void FocusLeft();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetUnconfirmed(bool unconfirmed);

  bool numbersOnly_ = false;
  bool unconfirmed_ = false;
};

// Whether the focus moved to another control of the same window (the platform's exit event),
// rather than to another window or a popup.
bool LeavesForAnotherControl(const QFocusEvent& event);
// A typed character that a digits-only field refuses.
bool RefusedByNumbersOnly(const QKeyEvent& event);

}  // namespace kv8::gui
