/*
 * Maps model properties onto four Qt widgets (a plain label, an entry field, an editable combo box
 * and a read-only memo) and turns the user's input on them into UI events posted to the sink. Each
 * view's Render handles its own properties and passes every other property to ControlView::Render.
 * The combo reads the model's index and text together in RenderSelection, so a change to either
 * property leaves the widget consistent with both. The memo keeps added lines in waiting_ and
 * drains them through queued calls in runs of kLinesPerAppend; a full Lines value replaces
 * everything, and the buffer is dropped.
 */
#include "gui/views/TextViews.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

#include "gui/look/ModelColors.h"

namespace kv8::gui {
namespace {

using forms::Property;

// Qt's "no limit" for a line edit.
constexpr int kUnlimitedLength = 32767;

// Dynamic property set on a label by KeepNumbersWithTheirWords; LabelView::Render reads it, so
// later model text gets the same treatment.
constexpr const char* kKeepNumbersProperty = "kv8KeepNumbersWithWords";

// True when a number starts at `at`: a digit, or a minus sign followed directly by a digit.
// Out-of-range positions give false, so callers may pass one past the end; in "Max -5", position 4
// gives true.
bool StartsNumber(const QString& text, qsizetype at) {
  if (at < text.size() && text[at].isDigit()) return true;
  return at + 1 < text.size() && text[at] == u'-' && text[at + 1].isDigit();
}

}  // namespace

// The property is set first, so that text rendered later by LabelView is joined the same way as
// the text present now.
void KeepNumbersWithTheirWords(QLabel& label) {
  label.setProperty(kKeepNumbersProperty, true);
  label.setText(WithNumbersKeptToWords(label.text()));
}

QString WithNumbersKeptToWords(const QString& text) {
  QString shown = text;
  // Starts at 1 because each space is judged by the character before it. "Max 3000" gets the
  // non-breaking space, but "3 000" does not (a digit precedes it), and neither does "Max  3000":
  // at the first space the next character is a space, and the second space follows no letter.
  for (qsizetype i = 1; i < shown.size(); ++i) {
    if (shown[i] == u' ' && shown[i - 1].isLetter() && StartsNumber(shown, i + 1))
      shown[i] = QChar(0x00A0);
  }
  return shown;
}

LabelView::LabelView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  // Plain text makes model text show literally, even when it looks like markup.
  widget_->setTextFormat(Qt::PlainText);
}

void LabelView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      widget_->setText(widget_->property(kKeepNumbersProperty).toBool()
                           ? WithNumbersKeptToWords(AsText(value))
                           : AsText(value));
      break;
    case Property::Color:
      ShowBackground(*widget_, QPalette::Window, AsColor(value));
      break;
    default:
      ControlView::Render(property, value);
  }
}

EditView::EditView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  SetEchoed({Property::Text});
  // textEdited fires only for the user's edits, not for setText, so model text shown through
  // ShowModelText is not posted back as an Edit.
  QObject::connect(widget_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Post(forms::UiEvent::Edit(EventName(), ToModelText(text)), true);
  });
  QObject::connect(widget_, &EntryField::EnterPressed, this,
                   [this] { Post(forms::UiEvent::Key(EventName(), forms::kEnterKey), true); });
  QObject::connect(widget_, &EntryField::FocusLeft, this,
                   [this] { Post(forms::UiEvent::Leave(EventName()), true); });
}

void EditView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      widget_->ShowModelText(AsText(value));
      break;
    case Property::Color:
      ShowBackground(*widget_, QPalette::Base, AsColor(value));
      break;
    case Property::NumbersOnly:
      widget_->SetNumbersOnly(AsBool(value));
      break;
    case Property::ReadOnly:
      widget_->setReadOnly(AsBool(value));
      break;
    case Property::MaxLength: {
      const int length = AsInt(value);
      // A MaxLength of zero or below means no limit: 0 becomes kUnlimitedLength, and 10 stays 10.
      widget_->setMaxLength(length > 0 ? length : kUnlimitedLength);
      break;
    }
    default:
      ControlView::Render(property, value);
  }
}

ComboView::ComboView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  SetEchoed({Property::Text, Property::ItemIndex});
  widget_->setEditable(true);
  // NoInsert keeps typed text out of the list, so the items come only from the model's Items
  // property.
  widget_->setInsertPolicy(QComboBox::NoInsert);
  // Inline completion would type for the user; the text must be what the user typed.
  widget_->setCompleter(nullptr);
  widget_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  widget_->setMinimumContentsLength(6);
  widget_->installEventFilter(this);
  // Focus-out is watched on the combo itself, and Enter on its line edit, which is the widget that
  // receives the key presses.
  widget_->lineEdit()->installEventFilter(this);
  // The list's pop-up window: its showing is the drop-down opening, which may refresh the items.
  widget_->view()->window()->installEventFilter(this);
  // activated fires only for the user's choice, not for setCurrentIndex, and posts the chosen
  // item's text.
  QObject::connect(widget_, &QComboBox::activated, this, [this](int index) {
    Post(forms::UiEvent::Select(EventName(), ToModelText(widget_->itemText(index))), true);
  });
  QObject::connect(widget_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    Post(forms::UiEvent::Edit(EventName(), ToModelText(text)), true);
  });
}

bool ComboView::eventFilter(QObject* watched, QEvent* event) {
  // The filter only observes: it returns false in every case, so each event still reaches its
  // widget.
  if (event->type() == QEvent::Show && watched == widget_->view()->window()) {
    Post(forms::UiEvent::DropDown(EventName()));
  } else if (event->type() == QEvent::KeyPress && watched == widget_->lineEdit()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Post(forms::UiEvent::Key(EventName(), forms::kEnterKey), true);
    }
  } else if (event->type() == QEvent::FocusOut && watched == widget_.data()) {
    // Focus moving to another window or to a popup posts no Leave.
    if (LeavesForAnotherControl(*static_cast<QFocusEvent*>(event))) {
      Post(forms::UiEvent::Leave(EventName()), true);
    }
  }
  return false;
}

void ComboView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Items: {
      // Signals stay blocked while the list is rebuilt. clear() drops the selection, so
      // RenderSelection restores both the index and the text from the model afterwards.
      const QSignalBlocker blocker(widget_);
      widget_->clear();
      widget_->addItems(AsList(value));
      RenderSelection();
      break;
    }
    case Property::Text:
    case Property::ItemIndex:
      RenderSelection();
      break;
    case Property::Color:
      ShowBackground(*widget_, QPalette::Base, AsColor(value));
      break;
    default:
      ControlView::Render(property, value);
  }
}

// The platform keeps a selection and a text; the text follows a selected item, and a text that
// is no item selects nothing.
void ComboView::RenderSelection() {
  const QSignalBlocker blocker(widget_);
  const forms::PropertyValue* index = ModelValue(Property::ItemIndex);
  const forms::PropertyValue* text = ModelValue(Property::Text);
  // A missing index counts as -1. An index outside the current items also selects nothing: with
  // two items, an ItemIndex of 2 sets -1.
  const int selected = index != nullptr ? AsInt(*index, -1) : -1;
  widget_->setCurrentIndex(selected >= 0 && selected < widget_->count() ? selected : -1);
  const QString shown = text != nullptr ? AsText(*text) : QString();
  // setCurrentIndex already shows the item's text, so the text is written only when the model's
  // text differs. For items {"A","B"}, index 1 and text "x", "B" is replaced by "x".
  if (widget_->currentText() != shown) widget_->setEditText(shown);
}

MemoView::MemoView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  widget_->setReadOnly(true);
  widget_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A log of 100 000 lines and more: no undo history, and each line laid out once as it comes.
  widget_->setUndoRedoEnabled(false);
  QFont fixed = widget_->font();
  fixed.setFamily(QStringLiteral("DejaVu Sans Mono"));
  // The monospace style hint lets Qt choose some fixed-width font when the named family is not
  // installed.
  fixed.setStyleHint(QFont::Monospace);
  widget_->setFont(fixed);
}

void MemoView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Lines:
      ShowLines(AsList(value));
      break;
    case Property::LineAdded:
      // Any number of LineAdded values in one batch share a single queued append.
      waiting_.append(AsText(value));
      QueueAppend();
      break;
    case Property::Color:
      ShowBackground(*widget_, QPalette::Base, AsColor(value));
      break;
    default:
      ControlView::Render(property, value);
  }
}

// The model's lines replace everything, lines still waiting included: those came before them.
void MemoView::ShowLines(const QStringList& lines) {
  waiting_.clear();
  waitingShown_ = 0;
  widget_->setPlainText(lines.join(QLatin1Char('\n')));
  // A list holding one empty line joins to an empty text, yet the widget holds a line; holdsLine_
  // records that case.
  holdsLine_ = !lines.isEmpty();
}

// The rest of the batch is rendered before a run is appended, and whatever else waits in the
// event loop between two runs.
void MemoView::QueueAppend() {
  // At most one append is queued at a time; lines added before it runs join the same runs.
  if (appendQueued_) return;
  appendQueued_ = true;
  // The queued call runs only after control returns to the event loop.
  QMetaObject::invokeMethod(
      this,
      [this] {
        appendQueued_ = false;
        AppendWaitingRun();
      },
      Qt::QueuedConnection);
}

void MemoView::AppendWaitingRun() {
  // The widget may already be gone. waiting_ may also be empty when ShowLines ran after the call
  // was queued.
  if (widget_ == nullptr || waiting_.isEmpty()) return;
  // With 1200 lines waiting, the runs hold 500, 500 and 200 lines, and waitingShown_ goes 0, 500,
  // 1000, 1200.
  const qsizetype count = std::min(kLinesPerAppend, waiting_.size() - waitingShown_);
  QString run = waiting_.mid(waitingShown_, count).join(QLatin1Char('\n'));
  // The widget appends to an empty document without starting a new line; a first line that is
  // empty must stay a line of its own.
  if (holdsLine_ && widget_->document()->isEmpty()) run.prepend(QLatin1Char('\n'));
  // appendPlainText adds the run as new paragraphs after any existing text.
  widget_->appendPlainText(run);
  holdsLine_ = true;
  waitingShown_ += count;
  // While lines remain, another run is queued and this call returns, so the event loop serves
  // other events between runs.
  if (waitingShown_ < waiting_.size()) {
    QueueAppend();
    return;
  }
  // Once every line is shown, the buffer is emptied instead of kept.
  waiting_.clear();
  waitingShown_ = 0;
}

}  // namespace kv8::gui
