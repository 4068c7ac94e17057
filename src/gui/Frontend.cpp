#include "gui/Frontend.h"

#include <QLabel>
#include <chrono>
#include <memory>

#include "forms/UiEvent.h"
#include "gui/AboutBox.h"
#include "gui/layouts/LayoutKit.h"
#include "gui/layouts/WindowLayouts.h"
#include "gui/views/ViewFactory.h"
#include "gui/views/WindowView.h"
#include "gui/widgets/HoldButton.h"

namespace kv8::gui {
namespace {

struct Arrangement {
  std::string_view window;
  void (*arrange)(LayoutKit&);
};

constexpr Arrangement kArrangements[] = {
    {"Form1", ArrangeMainWindow},
    {"Form2", ArrangeLogWindow},
    {"Form3", ArrangeTrendWindow},
    {"Form4", ArrangeCompareWindow},
    // The events window, opened from the operating and the parameter panel.
    {"Form5", ArrangeEventWindow},
};

// How long the end waits for the tool thread to leave its loop. The tool's close handler makes at
// most four single-register writes (the carried click, the released control word, PC control off,
// test mode off), each at most 100 ms + 258 ms for its echo and, after a request that got no
// reply, 258 ms of late-reply wait: about 2.5 s. Before it comes the handler or tick in progress,
// at worst a parameter write with its re-read (under 2 s), and the releases queued before it.
constexpr std::chrono::seconds kClosePatience{10};

}  // namespace

Frontend::Frontend(forms::Application& application, forms::ToolLoop& loop)
    : loop_(loop),
      mainWindowName_(application.MainForm().Name()),
      mainWindow_(std::make_unique<QMainWindow>()),
      binder_(std::make_unique<Binder>(application, loop, views_)) {
  BuildViews(application, *mainWindow_, *binder_, views_);
  for (forms::Form& form : application.Forms()) {
    LayoutKit kit(views_, form);
    for (const Arrangement& arrangement : kArrangements) {
      if (arrangement.window == form.Name()) arrangement.arrange(kit);
    }
    kit.PlaceRemaining();
  }
  if (QWidget* logWindow = Window("Form2")) dialogLanguage_.Follow(*logWindow);
  if (auto* about = qobject_cast<QAbstractButton*>(Find(mainWindowName_, "Button300")))
    OpenAboutBoxOnClick(*about, *mainWindow_,
                        qobject_cast<const QLabel*>(Find(mainWindowName_, "Label337")));
}

bool Frontend::Finish() {
  for (HoldButton* button : mainWindow_->findChildren<HoldButton*>())
    button->Release();
  bool ended = true;
  if (loop_.RunningOnThread()) {
    // The logic's own close handler runs after the releases, while the port still carries: it
    // tells the drive what must not outlive the tool, then ends the loop on its own thread, so
    // that no tick after it puts the drive back into test mode or moves it. The task behind it
    // ends a loop whose model has no such handler.
    loop_.Post(forms::UiEvent::CloseWindow(mainWindowName_));
    loop_.Post([this] { loop_.Stop(); });
    ended = loop_.WaitUntilEnded(kClosePatience);
  }
  if (ended) binder_->Stop();
  return ended;
}

Frontend::~Frontend() {
  // The tool thread ends before any widget goes; the widgets go while their views and the
  // binder still exist, since a widget may report losing the focus as it is destroyed.
  binder_->Stop();
  mainWindow_.reset();
  views_.Clear();
}

void Frontend::RememberWindowPlace(std::string_view form, QRect place) {
  if (auto* view = dynamic_cast<WindowView*>(views_.Find(form, form))) view->RememberPlace(place);
}

std::optional<QRect> Frontend::WindowPlace(std::string_view form) const {
  const auto* view = dynamic_cast<const WindowView*>(views_.Find(form, form));
  return view != nullptr ? view->Place() : std::nullopt;
}

QWidget* Frontend::Window(std::string_view form) const {
  ControlView* view = views_.Find(form, form);
  return view != nullptr ? view->Widget() : nullptr;
}

QObject* Frontend::Find(std::string_view form, std::string_view name) const {
  ControlView* view = views_.Find(form, name);
  return view != nullptr ? view->Object() : nullptr;
}

}  // namespace kv8::gui
