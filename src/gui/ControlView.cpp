/*
 * Keeps each control view's last model value per property and shows changes on its Qt widget,
 * except that while an echo is open the properties the view already showed from user input are
 * held back. Apply stores state properties in model_ and renders them at once unless held;
 * change-only properties skip model_ entirely. BeginEcho and EndEcho count open echoes, and when
 * the last one closes EndEcho re-renders every echoed property from model_. The free helpers turn
 * a property variant into the type Qt takes, falling back when the variant holds another type.
 */
#include "gui/ControlView.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace kv8::gui {

ControlView::ControlView(std::string form, std::string name, std::string qualifiedName,
                         InputSink& sink)
    : form_(std::move(form)),
      name_(std::move(name)),
      qualifiedName_(std::move(qualifiedName)),
      sink_(sink) {}

// The default places no children, so the caller has to place them itself.
bool ControlView::Adopt(ControlView&) {
  return false;
}

void ControlView::Apply(forms::Property property, const forms::PropertyValue& value) {
  // A line appended to a memo or rows to a plot are events, not states to keep.
  if (forms::IsChangeOnly(property)) {
    Render(property, value);
    return;
  }
  model_[property] = value;
  // model_ was already updated above, so a held value is not lost: EndEcho shows it once the last
  // echo closes.
  const bool held =
      openEchoes_ > 0 && std::find(echoed_.begin(), echoed_.end(), property) != echoed_.end();
  if (!held) Render(property, value);
}

void ControlView::EndEcho() {
  // Echoes nest: after two BeginEcho calls the first EndEcho only drops the count to 1, and only
  // the second renders. An EndEcho with no open echo does nothing.
  if (openEchoes_ == 0 || --openEchoes_ > 0) return;
  for (forms::Property property : echoed_) {
    // An echoed property the model has never given keeps whatever the view showed itself.
    if (const forms::PropertyValue* value = ModelValue(property)) Render(property, *value);
  }
}

void ControlView::Render(forms::Property property, const forms::PropertyValue& value) {
  QWidget* widget = Widget();
  // Controls whose object is not a widget, such as the timer, get nullptr from Widget() and show
  // nothing.
  if (widget == nullptr) return;
  switch (property) {
    case forms::Property::Visible:
      widget->setVisible(AsBool(value));
      break;
    case forms::Property::Enabled:
      widget->setEnabled(AsBool(value));
      break;
    case forms::Property::Hint:
      widget->setToolTip(AsText(value));
      break;
    default:
      break;  // positions and sizes of controls are the layouts' business
  }
}

const forms::PropertyValue* ControlView::ModelValue(forms::Property property) const {
  auto it = model_.find(property);
  return it == model_.end() ? nullptr : &it->second;
}

// With echo set, this view is handed to the sink as the echo target; otherwise nullptr is passed.
void ControlView::Post(forms::UiEvent event, bool echo) {
  sink_.Post(std::move(event), echo ? this : nullptr);
}

void ControlView::Name(QObject* object, const std::string& name) {
  object->setObjectName(QString::fromStdString(name));
}

bool AsBool(const forms::PropertyValue& value, bool fallback) {
  const bool* flag = std::get_if<bool>(&value);
  return flag != nullptr ? *flag : fallback;
}

int AsInt(const forms::PropertyValue& value, int fallback) {
  // Only the int32_t alternative counts; any other numeric alternative gives the fallback.
  const int32_t* number = std::get_if<int32_t>(&value);
  return number != nullptr ? *number : fallback;
}

forms::Color AsColor(const forms::PropertyValue& value) {
  const auto* color = std::get_if<forms::Color>(&value);
  return color != nullptr ? *color : forms::Color::None;
}

QString AsText(const forms::PropertyValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  return text != nullptr ? QString::fromStdString(*text) : QString();
}

QStringList AsList(const forms::PropertyValue& value) {
  QStringList list;
  if (const auto* items = std::get_if<std::vector<std::string>>(&value)) {
    for (const std::string& item : *items)
      list.append(QString::fromStdString(item));
  }
  return list;
}

std::string ToModelText(const QString& text) {
  return text.toStdString();
}

}  // namespace kv8::gui
