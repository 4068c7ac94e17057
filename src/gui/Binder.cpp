#include "gui/Binder.h"

#include <QMetaObject>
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
  ApplyChanges();
}

void Binder::Stop() {
  // The tool thread first: after it has ended no notification can be under way.
  loop_.Stop();
  if (attached_) application_.Changes().Detach();
  attached_ = false;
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
  ApplyChanges();
  view->EndEcho();
}

void Binder::ApplyChanges() {
  if (!attached_) return;
  const std::vector<forms::PropertyChange> changes = application_.Changes().Drain();
  // Within a batch every property of every control is independent of the others, so the order
  // may serve the layout: what goes hidden goes first and what appears comes after, so that two
  // work panels never show at once and the window never grows to hold both; a window itself
  // appears last, with its contents in their state.
  enum Pass { kInPlace, kAppearing, kLast };
  auto passOf = [](const ControlView& view, const forms::PropertyChange& change) {
    if (view.RenderLast(change.property)) return kLast;
    const bool appearing =
        change.property == forms::Property::Visible && AsBool(change.value, false);
    return appearing ? kAppearing : kInPlace;
  };
  for (Pass pass : {kInPlace, kAppearing, kLast}) {
    for (const forms::PropertyChange& change : changes) {
      ControlView* view = views_.Find(change.form, change.control);
      if (view != nullptr && passOf(*view, change) == pass) {
        view->Apply(change.property, change.value);
      }
    }
  }
}

}  // namespace kv8::gui
