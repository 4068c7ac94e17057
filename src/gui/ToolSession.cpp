#include "gui/ToolSession.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdlib>

#include "gui/settings/EventFolder.h"
#include "gui/settings/RememberedSettings.h"
#include "platform/Clock.h"
#include "ui/UserChoices.h"

namespace kv8::gui {
namespace {

// How often the window looks for an end request: well within one tick of the tool.
constexpr int kEndRequestPollMs = 50;

// The main window's close ends the program. Qt would go on while any other window is open (the
// trend window, an About box), polling the drive and holding its port with no main window left.
class MainWindowEnd final : public QObject {
 public:
  explicit MainWindowEnd(QWidget& mainWindow) : mainWindow_(mainWindow) {
    mainWindow.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &mainWindow_ && event->type() == QEvent::Close) {
      // After the main window has taken its close.
      QTimer::singleShot(0, this, [this] { EndAfterClose(); });
    }
    return false;
  }

 private:
  void EndAfterClose() {
    if (mainWindow_.isVisible()) return;  // the close was refused
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != &mainWindow_ && window->isVisible()) window->hide();
    }
    QApplication::quit();
  }

  QWidget& mainWindow_;
};

}  // namespace

int RunToolSession(const ToolSessionSetup& setup) {
  RememberedSettings remembered = ReadRememberedSettings(setup.notes);
  if (setup.port) remembered.choices.port = setup.port;

  platform::RealClock clock;
  ui::ToolSettings toolSettings;
  toolSettings.EventFolder = EventFolder();
  ui::Tool tool({clock, setup.serial, setup.host}, toolSettings);
  tool.Start();
  ui::ApplyUserChoices(tool, remembered.choices);

  Frontend frontend(tool.application, tool.loop);
  if (!remembered.mainWindowGeometry.isEmpty())
    frontend.MainWindow().restoreGeometry(remembered.mainWindowGeometry);
  if (remembered.logWindowPlace) frontend.RememberWindowPlace("Form2", *remembered.logWindowPlace);
  frontend.Start();
  tool.loop.RunOnThread();
  const MainWindowEnd end(frontend.MainWindow());
  QTimer endWatch;
  QObject::connect(&endWatch, &QTimer::timeout, [&] {
    if (!setup.endRequested || !setup.endRequested()) return;
    frontend.MainWindow().close();
    QApplication::quit();
  });
  endWatch.start(kEndRequestPollMs);
  if (setup.started) setup.started(tool, frontend);
  const int status = QApplication::exec();
  endWatch.stop();
  if (!frontend.Finish()) {
    // The tool thread is stuck in a call that did not return in time; waiting for it would
    // freeze the program, and destroying the tool under it would crash it. The system closes
    // the port.
    setup.notes << "kv8-tool: the drive did not answer the closing commands in time\n";
    setup.notes.flush();
    std::_Exit(status);
  }

  // The tool thread has stopped: the model is the GUI thread's to read.
  remembered.choices = ui::CurrentUserChoices(tool);
  remembered.mainWindowGeometry = frontend.MainWindow().saveGeometry();
  if (const std::optional<QRect> logPlace = frontend.WindowPlace("Form2"))
    remembered.logWindowPlace = logPlace;
  WriteRememberedSettings(remembered, setup.notes);
  return status;
}

}  // namespace kv8::gui
