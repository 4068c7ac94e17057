#pragma once

#include <QObject>
#include <functional>

#include "forms/Application.h"
#include "forms/ToolLoop.h"
#include "gui/ControlView.h"
#include "gui/ViewSet.h"

namespace kv8::gui {

// Keeps the widgets and the form model in step, in both directions, without ever waiting for
// the tool thread: the model's changes arrive in batches from the change feed and are rendered
// on the GUI thread; the user's actions are queued to the tool thread as events. It never calls
// a mutator of the model from the GUI thread.
class Binder final : public QObject, public InputSink {
 public:
  Binder(forms::Application& application, forms::ToolLoop& loop, ViewSet& views);
  ~Binder() override;

  // Hooks the change feed and renders the whole model. Before the tool thread runs it reads the
  // model here; when the thread already runs it asks the thread to publish.
  void Start();
  // Ends the tool thread and unhooks the feed; nothing reaches the widgets afterwards.
  void Stop();

  void Post(forms::UiEvent event, ControlView* echo = nullptr) override;
  // Renders every change the tool thread has made since the last call.
  void ApplyChanges();

  // Sees every user event as it enters the tool thread's queue (for measurements).
  void SetPostObserver(std::function<void(const forms::UiEvent&)> observer) {
    postObserver_ = std::move(observer);
  }

 private:
  void Attach();
  void EndEcho(ControlView* view);

  forms::Application& application_;
  forms::ToolLoop& loop_;
  ViewSet& views_;
  std::function<void(const forms::UiEvent&)> postObserver_;
  bool attached_ = false;
};

}  // namespace kv8::gui
