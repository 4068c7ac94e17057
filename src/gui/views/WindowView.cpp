#include "gui/views/WindowView.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>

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
        PlaceOnFirstShow();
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
      // The main window goes where the window manager puts it; the others where the logic says,
      // counted from the main window's right edge, so that they never cover its navigation.
      if (!main_ && shown_ && !rememberedPlace_) MoveBesideOwner();
      break;
    default:
      ControlView::Render(property, value);
  }
}

std::optional<QRect> WindowView::Place() const {
  if (!shown_ || window_.isNull()) return std::nullopt;
  return QRect(window_->pos(), window_->size());
}

void WindowView::PlaceOnFirstShow() {
  if (main_ || shown_) return;
  shown_ = true;
  // Later openings find the window where the user left it.
  if (rememberedPlace_) {
    window_->resize(rememberedPlace_->size());
    MoveOnScreen(rememberedPlace_->topLeft());
  } else {
    MoveBesideOwner();
  }
}

void WindowView::MoveBesideOwner() {
  const int left = ModelValue(Property::Left) ? AsInt(*ModelValue(Property::Left)) : 0;
  const int top = ModelValue(Property::Top) ? AsInt(*ModelValue(Property::Top)) : 0;
  const QWidget* owner = window_->parentWidget();
  if (owner == nullptr) {
    window_->move(left, top);
    return;
  }
  const QRect ownerFrame = owner->frameGeometry();
  MoveOnScreen(QPoint(ownerFrame.right() + 1 + left, ownerFrame.top() + top));
}

void WindowView::MoveOnScreen(QPoint place) {
  // On a screen too small for both windows (or another screen than last time) the window
  // overlaps the main window rather than leaving the screen.
  const QWidget* anchor =
      window_->parentWidget() != nullptr ? window_->parentWidget() : window_.data();
  if (const QScreen* screen = anchor->screen()) {
    const QRect available = screen->availableGeometry();
    const QSize frame = window_->frameGeometry().size();
    place.setX(std::clamp(place.x(), available.left(),
                          std::max(available.left(), available.right() + 1 - frame.width())));
    place.setY(std::clamp(place.y(), available.top(),
                          std::max(available.top(), available.bottom() + 1 - frame.height())));
  }
  window_->move(place);
}

}  // namespace kv8::gui
