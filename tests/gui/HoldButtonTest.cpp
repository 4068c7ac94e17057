#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMouseEvent>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "gui/FrontendFixture.h"
#include "gui/widgets/HoldButton.h"

namespace kv8::gui::testing {
namespace {

// A jog runs while its button is held and must stop when the hold ends, however it ends. Each
// press reaches the logic as exactly one MouseDown and each hold ends in exactly one MouseUp; only
// a release over the button clicks it, as the platform's buttons do.
class HoldButtonTest : public FrontendFixture {
 public:
  using FrontendFixture::frontend;
  using FrontendFixture::loop;
  using FrontendFixture::model;
  std::unique_ptr<QWidget> otherWindow;
  HoldButton* button = nullptr;

 protected:
  HoldButtonTest() {
    forms::Control& jog = model.Get("SpeedButton1");
    jog.handlers.onMouseDown = [this] { ++downs; };
    jog.handlers.onMouseUp = [this] { ++ups; };
    jog.handlers.onClick = [this] { ++clicks; };
    BuildAndRun();
    button = Find<HoldButton>("SpeedButton1");
    // The operating panel is the one shown, as when the user jogs.
    loop.Post([this] {
      for (const char* panel : {"ConfigurazioneSeriale", "Parametri", "Monitor_Messaggi",
                                "Test_Interno", "Upgrade_Firmware"}) {
        model.Get(panel).SetVisible(false);
      }
    });
  }

  bool Press() {
    if (!WaitFor([&] { return button->isVisible(); }) || !Activate(frontend->MainWindow())) {
      return false;
    }
    QTest::mousePress(button, Qt::LeftButton);
    return WaitFor([&] { return downs == 1; }) && button->Held();
  }

  std::atomic<int> downs{0};
  std::atomic<int> ups{0};
  std::atomic<int> clicks{0};
};

TEST_F(HoldButtonTest, PressAndReleaseReachTheLogicOnceEach) {
  ASSERT_TRUE(Press());
  EXPECT_EQ(ups, 0);
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return ups == 1 && clicks == 1; }));
  EXPECT_FALSE(button->Held());
}

TEST_F(HoldButtonTest, AReleaseOutsideTheButtonStillEndsTheHold) {
  ASSERT_TRUE(Press());
  // The button has grabbed the mouse: the release arrives wherever the pointer is.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-40, -40));
  EXPECT_TRUE(WaitFor([&] { return ups == 1; }));
  QTest::qWait(100);
  EXPECT_EQ(clicks, 0);
}

// The pointer moving with the mouse button down, as the windowing system reports it.
void DragTo(HoldButton& button, QPoint where) {
  QMouseEvent move(QEvent::MouseMove, QPointF(where), button.mapToGlobal(QPointF(where)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&button, &move);
}

TEST_F(HoldButtonTest, DraggingOffEndsTheHoldAndComingBackDoesNotPressAgain) {
  ASSERT_TRUE(Press());
  DragTo(*button, button->rect().center());
  EXPECT_TRUE(button->Held());
  DragTo(*button, QPoint(-40, -40));
  EXPECT_FALSE(button->isDown());
  EXPECT_TRUE(WaitFor([&] { return ups == 1; }));
  // Back over the button with the mouse button still down: it stays released.
  DragTo(*button, button->rect().center());
  EXPECT_FALSE(button->isDown());
  EXPECT_FALSE(button->Held());
  QTest::mouseRelease(button, Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  // The next press holds again.
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return downs == 2; }));
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return ups == 2 && clicks == 1; }));
}

// The program ends while the jog is held and the tool thread is busy: the release still reaches
// the logic before the loop stops.
TEST_F(HoldButtonTest, EndingTheProgramReleasesAHeldButtonAndServesTheReleaseFirst) {
  ASSERT_TRUE(Press());
  loop.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });  // a tick
  frontend->Finish();
  EXPECT_FALSE(loop.RunningOnThread());
  EXPECT_FALSE(button->Held());
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 1);
}

TEST_F(HoldButtonTest, EndingTheProgramRunsTheMainWindowsCloseHandlerAfterTheRelease) {
  // The close handler may still have to tell the drive something (test mode off).
  std::atomic<int> upsWhenClosed{-1};
  OnToolThread(loop, [this, &upsWhenClosed] {
    model.Get("Form1").handlers.onClose = [this, &upsWhenClosed] { upsWhenClosed = ups.load(); };
    return 0;
  });
  ASSERT_TRUE(Press());
  frontend->Finish();
  EXPECT_EQ(upsWhenClosed, 1);
}

TEST_F(HoldButtonTest, NoTickRunsAfterTheMainWindowsCloseHandler) {
  // A tick after the close handler would find the test panel open and put test mode back on.
  std::atomic<bool> closed{false};
  std::atomic<int> ticksAfterClose{0};
  OnToolThread(loop, [&] {
    model.Get("Form1").handlers.onClose = [&] {
      closed = true;
      // Long enough for the next tick to fall due before the loop is ended.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    loop.SetTickHandler([&] { ticksAfterClose += closed ? 1 : 0; });
    return 0;
  });
  frontend->Finish();
  EXPECT_TRUE(closed);
  EXPECT_EQ(ticksAfterClose, 0);
}

struct EndOfHold {
  const char* what;
  std::function<void(HoldButtonTest&)> end;
};

void PrintTo(const EndOfHold& end, std::ostream* out) {
  *out << end.what;
}

class HoldEndsWithoutTheMouse : public HoldButtonTest,
                                public ::testing::WithParamInterface<EndOfHold> {};

TEST_P(HoldEndsWithoutTheMouse, EndsTheHoldOnce) {
  ASSERT_TRUE(Press());
  GetParam().end(*this);
  EXPECT_TRUE(WaitFor([&] { return ups == 1; })) << GetParam().what;
  EXPECT_FALSE(button->Held());
  // The mouse button's own release, if it still comes, adds nothing.
  QTest::mouseRelease(button, Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    HoldButton, HoldEndsWithoutTheMouse,
    ::testing::Values(EndOfHold{"another window takes the focus",
                                [](HoldButtonTest& test) {
                                  test.otherWindow = std::make_unique<QWidget>();
                                  test.otherWindow->resize(200, 100);
                                  ASSERT_TRUE(Activate(*test.otherWindow));
                                }},
                      EndOfHold{"the pointer leaves the button",
                                [](HoldButtonTest& test) {
                                  DragTo(*test.button, QPoint(test.button->width() + 5, 0));
                                }},
                      EndOfHold{"the window is hidden",
                                [](HoldButtonTest& test) { test.frontend->MainWindow().hide(); }},
                      EndOfHold{"the logic disables the button",
                                [](HoldButtonTest& test) {
                                  test.loop.Post([&test] {
                                    test.model.Get("SpeedButton1").SetEnabled(false);
                                  });
                                }},
                      EndOfHold{"the logic hides the panel it is on",
                                [](HoldButtonTest& test) {
                                  test.loop.Post([&test] {
                                    test.model.Get("ModalitaOperativa").SetVisible(false);
                                  });
                                }}),
    [](const ::testing::TestParamInfo<EndOfHold>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace kv8::gui::testing
