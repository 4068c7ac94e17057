#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "gui/views/WidgetView.h"
#include "gui/widgets/EntryField.h"

namespace kv8::gui {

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
class MemoView final : public WidgetView<QPlainTextEdit> {
 public:
  MemoView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

}  // namespace kv8::gui
