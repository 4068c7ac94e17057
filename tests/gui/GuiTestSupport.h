#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <type_traits>

#include "forms/ToolLoop.h"
#include "gui/Frontend.h"
#include "gui/look/Look.h"

namespace kv8::gui::testing {

// One application object per process, made on first use (listing the tests needs none). It is
// never destroyed: at exit Qt's own statics go first, and destroying it then crashes.
inline QApplication& TheApplication() {
  static int argc = 1;
  static char name[] = "kv8_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* const application = [] {
    // Qt's dialogs, the tool's settings and its event log write per-user files; a test never
    // touches the user's own. Set before anything of Qt reads it, and kept for the whole process.
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", configHome.path().toLocal8Bit());
    auto* made = new QApplication(argc, argv);
    ApplyLook(*made);
    made->setQuitOnLastWindowClosed(false);
    return made;
  }();
  return *application;
}

// Real time: the tool thread runs on its own. Generous, since shared machines are slow; a passing
// test never waits this long.
inline constexpr int kPatienceMs = 10000;

inline bool WaitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, kPatienceMs);
}

// Runs `read` on the tool thread and returns its result: the way a test reads the model while
// the thread runs. The GUI thread waits, which only a test may do.
template <typename F>
auto OnToolThread(forms::ToolLoop& loop, F read) -> std::invoke_result_t<F> {
  using Result = std::invoke_result_t<F>;
  auto promise = std::make_shared<std::promise<Result>>();
  std::future<Result> future = promise->get_future();
  loop.Post([promise, read] { promise->set_value(read()); });
  if (future.wait_for(std::chrono::milliseconds(kPatienceMs)) != std::future_status::ready) {
    throw std::runtime_error("the tool thread did not answer");
  }
  return future.get();
}

// Shows the window and makes it the active one, so that focus and activation behave.
inline bool Activate(QWidget& window) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window, kPatienceMs);
}

}  // namespace kv8::gui::testing
