#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "gui/views/WidgetView.h"
#include "gui/widgets/EntryField.h"

namespace kv8::gui {

// A wrapped label so marked never breaks a line between a word and the number after it: "Max
// 3000" stays whole.
void KeepNumbersWithTheirWords(QLabel& label);
// The text as such a label shows it: the space between a word and a number made unbreakable.
QString WithNumbersKeptToWords(const QString& text);

class LabelView final : public WidgetView<QLabel> {
 public:
  LabelView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// The user's typing shows at once and reaches the model as the new text; Enter and leaving the
// field reach the handlers in their order.
class EditView final : public WidgetView<EntryField> {
 public:
  EditView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

class ComboView final : public WidgetView<QComboBox> {
 public:
  ComboView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RenderSelection();
};

// A memo shows the logic's lines; the user reads, selects and copies them but does not type.
// Added lines are shown in runs, one append (and one scroll) per run, a run of at most
// kLinesPerAppend lines: a backlog of 100 000 lines reaches the widget run by run, with the event
// loop served between runs, so that the window stays responsive while the log catches up.
class MemoView final : public WidgetView<QPlainTextEdit> {
 public:
  MemoView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

  static constexpr qsizetype kLinesPerAppend = 500;

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;

 private:
  void ShowLines(const QStringList& lines);
  void QueueAppend();
  void AppendWaitingRun();

  // Lines added by the model and not yet in the widget, in their order; the first
  // `waitingShown_` of them are already shown.
  QStringList waiting_;
  qsizetype waitingShown_ = 0;
  bool appendQueued_ = false;
  // Whether the widget holds a line: a memo of one empty line and an empty memo look alike to it.
  bool holdsLine_ = false;
};

}  // namespace kv8::gui
