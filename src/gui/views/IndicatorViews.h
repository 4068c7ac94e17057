#pragma once

#include <QProgressBar>

#include "gui/views/WidgetView.h"
#include "gui/widgets/FileCopyAnimation.h"
#include "gui/widgets/Lamp.h"

namespace kv8::gui {

class LampView final : public WidgetView<Lamp> {
 public:
  LampView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

class ProgressView final : public WidgetView<QProgressBar> {
 public:
  ProgressView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// The file-copy animation, moving while the animation is active.
class AnimateView final : public WidgetView<FileCopyAnimation> {
 public:
  AnimateView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// A component that is not drawn (the 200 ms timer runs on the tool thread): a named object only.
class ComponentView final : public ControlView {
 public:
  ComponentView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QObject* Object() const override { return object_.data(); }

 private:
  QPointer<QObject> object_;
};

}  // namespace kv8::gui
