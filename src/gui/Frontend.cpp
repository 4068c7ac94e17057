#include "gui/Frontend.h"

#include "gui/layouts/LayoutKit.h"
#include "gui/layouts/WindowLayouts.h"
#include "gui/views/ViewFactory.h"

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

}  // namespace

Frontend::Frontend(forms::Application& application, forms::ToolLoop& loop)
    : mainWindow_(std::make_unique<QMainWindow>()),
      binder_(std::make_unique<Binder>(application, loop, views_)) {
  BuildViews(application, *mainWindow_, *binder_, views_);
  for (forms::Form& form : application.Forms()) {
    LayoutKit kit(views_, form);
    for (const Arrangement& arrangement : kArrangements) {
      if (arrangement.window == form.Name()) arrangement.arrange(kit);
    }
    kit.PlaceRemaining();
  }
}

Frontend::~Frontend() {
  // The tool thread ends before any widget goes; the widgets go while their views and the
  // binder still exist, since a widget may report losing the focus as it is destroyed.
  binder_->Stop();
  mainWindow_.reset();
  views_.Clear();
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
