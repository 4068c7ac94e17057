#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "forms/Property.h"
#include "forms/UiEvent.h"

namespace kv8::gui {

class ControlView;

// Where views hand what the user does: to the tool thread, which runs the handlers.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // `echo`: the view has already shown the user's input itself (a typed character, a ticked box)
  // and holds back the model's values of its echoed properties until the tool thread has handled
  // the event; then it shows the model's values again, whatever the handler made of them.
  virtual void Post(forms::UiEvent event, ControlView* echo = nullptr) = 0;
};

// One control of the form model as a Qt object named after it. The view renders the control's
// property changes on the GUI thread and forwards the user's actions to the sink; it never
// reads or changes the model.
class ControlView : public QObject {
 public:
  ControlView(std::string form, std::string name, std::string qualifiedName, InputSink& sink);

  const std::string& FormName() const { return form_; }
  const std::string& Name() const { return name_; }
  // The control's name as user events address it ("Form1.Button1", "Form2").
  const std::string& EventName() const { return qualifiedName_; }

  // The Qt object named after the control: a widget, or a plain object for components that are
  // not drawn (the timer).
  virtual QObject* Object() const = 0;
  QWidget* Widget() const { return qobject_cast<QWidget*>(Object()); }
  // Containers: the widget their children are created in.
  virtual QWidget* ChildArea() const { return nullptr; }
  // Containers that place their children themselves (a page control its pages, the category
  // group its headers). Returns whether it did.
  virtual bool Adopt(ControlView& child);
  // Whether the widget has its place in a layout (the window builder places the rest).
  bool Placed() const { return placed_; }
  void MarkPlaced() { placed_ = true; }

  // A property change from the feed. Values of echoed properties wait while an echo is open.
  void Apply(forms::Property property, const forms::PropertyValue& value);
  // Properties shown after the rest of their batch: a window appears only once its contents are
  // in their first state, so that it takes its size from what it shows.
  virtual bool RenderLast(forms::Property) const { return false; }
  void BeginEcho() { ++openEchoes_; }
  // The tool thread has handled the event; shows the model's values of the echoed properties.
  void EndEcho();
  bool Echoing() const { return openEchoes_ > 0; }

 protected:
  // Properties the view shows ahead of the model while the user acts on it.
  void SetEchoed(std::initializer_list<forms::Property> properties) { echoed_ = properties; }
  // Shows one property. The default handles what every widget has (visibility, enabled state,
  // hint); views override it for their own properties and call it for the rest.
  virtual void Render(forms::Property property, const forms::PropertyValue& value);
  // The last value the model gave, or nullptr.
  const forms::PropertyValue* ModelValue(forms::Property property) const;

  void Post(forms::UiEvent event, bool echo = false);
  static void Name(QObject* object, const std::string& name);

 private:
  std::string form_;
  std::string name_;
  std::string qualifiedName_;
  InputSink& sink_;
  std::map<forms::Property, forms::PropertyValue> model_;
  std::vector<forms::Property> echoed_;
  int openEchoes_ = 0;
  bool placed_ = false;
};

// Values of a property change as Qt takes them; a value of another type gives the fallback.
bool AsBool(const forms::PropertyValue& value, bool fallback = false);
int AsInt(const forms::PropertyValue& value, int fallback = 0);
forms::Color AsColor(const forms::PropertyValue& value);
QString AsText(const forms::PropertyValue& value);
QStringList AsList(const forms::PropertyValue& value);
std::string ToModelText(const QString& text);

}  // namespace kv8::gui
