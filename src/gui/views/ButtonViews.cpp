/*
 * Turns model controls into Qt buttons, a checkbox and a clickable picture: each constructor
 * connects its widget's signals to Post calls carrying a forms::UiEvent named by EventName(), and
 * each Render applies one model property to the widget. A property a view does not handle falls
 * through to ControlView::Render. Only CheckView lists a property with SetEchoed and posts with a
 * second argument of true.
 */
#include "gui/views/ButtonViews.h"

#include <QIcon>
#include <QSignalBlocker>

#include "gui/look/Pictures.h"

namespace kv8::gui {

using forms::Property;

ButtonView::ButtonView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  // The plain button passes on whole clicks only; its press and release on their own are not
  // posted.
  QObject::connect(widget_, &QPushButton::clicked, this,
                   [this] { Post(forms::UiEvent::Click(EventName())); });
}

void ButtonView::Render(Property property, const forms::PropertyValue& value) {
  if (property == Property::Text) {
    widget_->setText(AsText(value));
    return;
  }
  ControlView::Render(property, value);
}

SpeedButtonView::SpeedButtonView(const forms::Control& control, QWidget* parentArea,
                                 InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  // Starts as text only; a glyph that draws a picture switches it to text under the icon.
  widget_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QObject::connect(widget_, &HoldButton::MouseDown, this,
                   [this] { Post(forms::UiEvent::MouseDown(EventName())); });
  // The flag says whether the release happened over the button: a release dragged off it posts
  // MouseUpElsewhere instead of MouseUp.
  QObject::connect(widget_, &HoldButton::MouseUp, this, [this](bool over) {
    Post(over ? forms::UiEvent::MouseUp(EventName())
              : forms::UiEvent::MouseUpElsewhere(EventName()));
  });
}

void SpeedButtonView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      widget_->setText(AsText(value));
      break;
    case Property::Glyph: {
      const std::string glyph = ToModelText(AsText(value));
      // When DrawPicture gives a null pixmap, the icon is cleared, the icon size is left as it was
      // and the style goes back to text only; otherwise the icon size follows the picture, so a 32
      // by 32 picture gives a 32 by 32 icon.
      const QPixmap picture = DrawPicture(glyph);
      widget_->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
      if (!picture.isNull()) widget_->setIconSize(picture.size());
      widget_->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonTextUnderIcon);
      break;
    }
    default:
      ControlView::Render(property, value);
  }
}

CheckView::CheckView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  SetEchoed({Property::Checked});
  QObject::connect(widget_, &QCheckBox::clicked, this, [this](bool checked) {
    Post(forms::UiEvent::Check(EventName(), checked), true);
  });
}

void CheckView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      widget_->setText(AsText(value));
      break;
    case Property::Checked: {
      // The blocker silences the checkbox's signals while the model's value is set, so this
      // setChecked emits none of them.
      const QSignalBlocker blocker(widget_);
      widget_->setChecked(AsBool(value));
      break;
    }
    default:
      ControlView::Render(property, value);
  }
}

ImageView::ImageView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  QObject::connect(widget_, &ClickableImage::Clicked, this,
                   [this] { Post(forms::UiEvent::Click(EventName())); });
}

void ImageView::Render(Property property, const forms::PropertyValue& value) {
  if (property == Property::Glyph) {
    const QPixmap picture = DrawPicture(ToModelText(AsText(value)));
    widget_->setPixmap(picture);
    // A null picture keeps the last fixed size; a drawn one pins the widget to the picture's exact
    // size.
    if (!picture.isNull()) widget_->setFixedSize(picture.size());
    return;
  }
  ControlView::Render(property, value);
}

}  // namespace kv8::gui
