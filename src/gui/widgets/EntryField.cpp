#include "gui/widgets/EntryField.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace kv8::gui {

EntryField::EntryField(QWidget* parent) : QLineEdit(parent) {}

void EntryField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit EnterPressed();
    event->accept();
    return;
  }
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
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (!c.isPrint()) return false;  // editing keys: backspace, delete, tab
  }
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return true;
  }
  return false;
}

}  // namespace kv8::gui
