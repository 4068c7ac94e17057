/*
 * Declares four views over button-like widgets, each a WidgetView over its own widget that
 * overrides Render for the properties it draws.
 */
#pragma once

#include <QCheckBox>
#include <QPushButton>

#include "gui/views/WidgetView.h"
#include "gui/widgets/ClickableImage.h"
#include "gui/widgets/HoldButton.h"

namespace kv8::gui {

// A push button that posts Click when clicked; its Render takes Text and hands the rest on.
class ButtonView final : public WidgetView<QPushButton> {
 public:
  ButtonView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// Press and release reach the handlers exactly as they happen; the model clicks the button when
// a release follows a press.
class SpeedButtonView final : public WidgetView<HoldButton> {
 public:
  SpeedButtonView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// A checkbox whose user clicks post Check with the new state; the model's Checked is shown without
// the widget emitting its signals.
class CheckView final : public WidgetView<QCheckBox> {
 public:
  CheckView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// A picture that posts Click when clicked and sizes itself to its glyph.
class ImageView final : public WidgetView<ClickableImage> {
 public:
  ImageView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

}  // namespace kv8::gui
