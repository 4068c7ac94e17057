#include "gui/views/WindowView.h"

#include <QCloseEvent>
#include <QMainWindow>

namespace kv8::gui {

using forms::Property;

namespace {

QWidget* ClientArea(QWidget* window) {
  auto* mainWindow = qobject_cast<QMainWindow*>(window);
  if (mainWindow == nullptr) return window;
  if (mainWindow->centralWidget() == nullptr) mainWindow->setCentralWidget(new QWidget(mainWindow));
  return mainWindow->centralWidget();
}

}  // namespace

WindowView::WindowView(const forms::Control& control, QWidget* window, bool mainWindow,
                       InputSink& sink)
    : ControlView(control.FormName(), control.Name(), control.QualifiedName(), sink),
      window_(window),
      area_(ClientArea(window)),
      main_(mainWindow) {
  Name(window, control.Name());
  SetEchoed({Property::Visible});
  window->installEventFilter(this);
}

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_.data() || event->type() != QEvent::Close || main_) return false;
  // The logic decides: its close handler runs and the model hides the window. It is hidden here
  // at once so that the user sees the close take effect while the tool thread is busy.
  event->ignore();
  window_->hide();
  Post(forms::UiEvent::CloseWindow(EventName()), true);
  return true;
}

void WindowView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      window_->setWindowTitle(AsText(value));
      break;
    case Property::Visible:
      if (AsBool(value)) {
        window_->show();
      } else if (main_) {
        window_->close();  // the logic closes the main window: the program ends
      } else {
        window_->hide();
      }
      break;
    case Property::Width:
    case Property::Height: {
      const int width = ModelValue(Property::Width) ? AsInt(*ModelValue(Property::Width)) : 0;
      const int height = ModelValue(Property::Height) ? AsInt(*ModelValue(Property::Height)) : 0;
      if (width > 0 && height > 0) window_->resize(width, height);
      break;
    }
    case Property::Left:
    case Property::Top:
      // The main window goes where the window manager puts it; the others where the logic says.
      if (!main_) {
        const int left = ModelValue(Property::Left) ? AsInt(*ModelValue(Property::Left)) : 0;
        const int top = ModelValue(Property::Top) ? AsInt(*ModelValue(Property::Top)) : 0;
        window_->move(left, top);
      }
      break;
    default:
      ControlView::Render(property, value);
  }
}

}  // namespace kv8::gui
