#include "gui/Binder.h"

#include <QMetaObject>
#include <utility>
#include <vector>

namespace kv8::gui {

Binder::Binder(forms::Application& application, forms::ToolLoop& loop, ViewSet& views)
    : application_(application), loop_(loop), views_(views) {}

Binder::~Binder() {
  Stop();
}

void Binder::Attach() {
  // Runs on the tool thread once per batch: the GUI thread drains the batch when it gets there,
  // taking whatever has been added to it meanwhile.
  application_.Changes().Attach([this] {
    QMetaObject::invokeMethod(
        this, [this] { ApplyChanges(); }, Qt::QueuedConnection);
  });
  application_.PublishAll();
}

void Binder::Start() {
  if (attached_) return;
  attached_ = true;
  if (loop_.RunningOnThread()) {
    loop_.Post([this] { Attach(); });
    return;
  }
  Attach();
  ApplyAllChanges();
}

void Binder::Stop() {
  // The tool thread first: after it has ended no notification can be under way.
  loop_.Stop();
  if (attached_) application_.Changes().Detach();
  attached_ = false;
  for (Pass& pass : passes_)
    pass.clear();
}

void Binder::Post(forms::UiEvent event, ControlView* echo) {
  if (postObserver_) postObserver_(event);
  loop_.Post(std::move(event));
  if (echo == nullptr) return;
  echo->BeginEcho();
  // Queued behind the event: when this runs on the tool thread the handler is done, and every
  // change it made is in a batch whose notification is queued ahead of ours on the GUI thread.
  loop_.Post([this, echo] {
    QMetaObject::invokeMethod(
        this, [this, echo] { EndEcho(echo); }, Qt::QueuedConnection);
  });
}

void Binder::EndEcho(ControlView* view) {
  ApplyAllChanges();
  view->EndEcho();
}

void Binder::ApplyChanges() {
  if (!attached_) return;
  size_t budget = kChangesPerSlice;
  // New changes after this batch is taken notify afresh, so one batch per call is enough.
  if (ApplyPending(budget) && (!TakeBatch() || ApplyPending(budget))) return;
  // The rest of the batch comes after whatever else waits in the event loop.
  if (continuationQueued_) return;
  continuationQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        continuationQueued_ = false;
        ApplyChanges();
      },
      Qt::QueuedConnection);
}

void Binder::ApplyAllChanges() {
  if (!attached_) return;
  size_t unlimited = static_cast<size_t>(-1);
  do {
    ApplyPending(unlimited);
  } while (TakeBatch());
}

bool Binder::TakeBatch() {
  std::vector<forms::PropertyChange> changes = application_.Changes().Drain();
  if (changes.empty()) return false;
  // Within a batch every property of every control is independent of the others, so the order
  // may serve the layout: what goes hidden goes first and what appears comes after, so that two
  // work panels never show at once and the window never grows to hold both; a window itself
  // appears last, with its contents in their state.
  enum PassIndex { kInPlace, kAppearing, kLast };
  for (Pass& pass : passes_)
    pass.clear();
  for (forms::PropertyChange& change : changes) {
    ControlView* view = views_.Find(change.form, change.control);
    if (view == nullptr) continue;
    const bool appearing =
        change.property == forms::Property::Visible && AsBool(change.value, false);
    const PassIndex pass =
        view->RenderLast(change.property) ? kLast : (appearing ? kAppearing : kInPlace);
    passes_[pass].push_back({view, std::move(change)});
  }
  currentPass_ = 0;
  nextInPass_ = 0;
  return true;
}

bool Binder::ApplyPending(size_t& budget) {
  for (; currentPass_ < passes_.size(); ++currentPass_, nextInPass_ = 0) {
    Pass& pass = passes_[currentPass_];
    for (; nextInPass_ < pass.size(); ++nextInPass_) {
      if (budget == 0) return false;
      --budget;
      const PendingChange& pending = pass[nextInPass_];
      pending.view->Apply(pending.change.property, pending.change.value);
    }
    pass.clear();
  }
  return true;
}

}  // namespace kv8::gui
