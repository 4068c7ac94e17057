/*
 * A line edit that tracks whether its text is the user's unconfirmed input. User edits set the
 * flag; Enter and the model's text clear it. The flag switches the font to italics and has
 * paintEvent draw a frame over the normal painting. keyPressEvent turns Enter into EnterPressed
 * and drops non-digit typing in numbers-only mode, and losing focus to another control emits
 * FocusLeft.
 */
#include "gui/widgets/EntryField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace kv8::gui {
namespace {

const QColor kUnconfirmedFrame(0x1E, 0x5A, 0xD2);
constexpr int kUnconfirmedFramePx = 2;

}  // namespace

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {
  // Only the user's own editing (typing, pasting, undo) makes the text unconfirmed.
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString& text) { SetUnconfirmed(!text.isEmpty()); });
}

void EntryField::ShowModelText(const QString& text) {
  if (this->text() == text) return;
  setText(text);
  SetUnconfirmed(false);
}

void EntryField::SetUnconfirmed(bool unconfirmed) {
  if (unconfirmed_ == unconfirmed) return;
  unconfirmed_ = unconfirmed;
  // The italic font follows the flag; update() then repaints the frame as well.
  QFont shown = font();
  shown.setItalic(unconfirmed);
  setFont(shown);
  update();
}

void EntryField::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!unconfirmed_) return;
  QPainter painter(this);
  painter.setPen(QPen(kUnconfirmedFrame, kUnconfirmedFramePx));
  painter.setBrush(Qt::NoBrush);
  // An inset of half the pen width keeps the 2-pixel frame inside the widget's rectangle.
  const int inset = kUnconfirmedFramePx / 2;
  painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
}

void EntryField::keyPressEvent(QKeyEvent* event) {
  // Enter is handled entirely here and never reaches the base handler.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    SetUnconfirmed(false);
    emit EnterPressed();
    event->accept();
    return;
  }
  // Refused keys are accepted so they go no further.
  if (numbersOnly_ && RefusedByNumbersOnly(*event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void EntryField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (LeavesForAnotherControl(*event)) emit FocusLeft();
}

bool LeavesForAnotherControl(const QFocusEvent& event) {
  switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return false;
    default:
      return true;
  }
}

bool RefusedByNumbersOnly(const QKeyEvent& event) {
  // Ctrl, Alt and Meta combinations are shortcuts and are never refused, which keeps pasting
  // possible.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (!c.isPrint()) return false;  // editing keys: backspace, delete, tab
  }
  for (QChar c : text) {
    // Only ASCII digits pass: "5" is kept, while "a", "-" and "." are refused.
    if (c < u'0' || c > u'9') return true;
  }
  return false;
}

}  // namespace kv8::gui
