#pragma once

#include <QObject>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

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
  // Renders the changes the tool thread has made, in slices of at most kChangesPerSlice: a
  // flood of changes (a monitor log at full speed) leaves the event loop free between slices.
  // The rest of a batch is rendered before the next batch is taken.
  void ApplyChanges();
  // Renders every change made so far, without slicing.
  void ApplyAllChanges();

  static constexpr size_t kChangesPerSlice = 2000;

  // Sees every user event as it enters the tool thread's queue (for measurements).
  void SetPostObserver(std::function<void(const forms::UiEvent&)> observer) {
    postObserver_ = std::move(observer);
  }

 private:
  // A batch in three passes: what stays or goes hidden, what appears, what must come last.
  struct PendingChange {
    ControlView* view;
    forms::PropertyChange change;
  };
  using Pass = std::vector<PendingChange>;

  void Attach();
  void EndEcho(ControlView* view);
  // Takes the next batch from the feed into the passes; false when there is none.
  bool TakeBatch();
  // Renders pending changes while `budget` lasts, counting it down; true when none is left.
  bool ApplyPending(size_t& budget);

  forms::Application& application_;
  forms::ToolLoop& loop_;
  ViewSet& views_;
  std::function<void(const forms::UiEvent&)> postObserver_;
  bool attached_ = false;
  std::array<Pass, 3> passes_;
  size_t currentPass_ = 0;
  size_t nextInPass_ = 0;
  bool continuationQueued_ = false;
};

}  // namespace kv8::gui
