#include "gui/Frontend.h"

#include <chrono>
#include <future>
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
};

// How long the end waits for the tool thread to reach what was queued. It waits only for the
// handler or tick in progress; the bound keeps a thread that no longer serves its queue (a
// handler has stopped the loop) from holding the program.
constexpr std::chrono::seconds kDrainPatience{2};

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
    OpenAboutBoxOnClick(*about, *mainWindow_);
}

void Frontend::Finish() {
  for (HoldButton* button : mainWindow_->findChildren<HoldButton*>())
    button->Release();
  if (loop_.RunningOnThread()) {
    // The logic's own close handler runs after the releases, while the port still carries: it
    // may still have to tell the drive something.
    loop_.Post(forms::UiEvent::CloseWindow(mainWindowName_));
    auto served = std::make_shared<std::promise<void>>();
    std::future<void> done = served->get_future();
    // The loop ends right here on its own thread: a tick after the close handler would find the
    // test panel still open and put the drive back into test mode.
    loop_.Post([this, served] {
      loop_.Stop();
      served->set_value();
    });
    done.wait_for(kDrainPatience);
  }
  binder_->Stop();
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
