// The whole run of the tool in its windows, as kv8-tool runs it, against kv8-sim as a process
// that logs every frame: the technician holds "jog +" with the log, trend, compare and About
// windows open and closes the main window. The run must end at once with the drive released,
// the other windows gone and the settings saved, whatever else is open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backup/ParameterFile.h"
#include "backup/RestoreRun.h"
#include "drive/RegisterMap.h"
#include "gui/GuiTestSupport.h"
#include "gui/ToolSession.h"
#include "gui/settings/RememberedSettings.h"
#include "gui/widgets/HoldButton.h"
#include "integration/sim/ExternalTools.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"

namespace kv8::gui::testing {
namespace {

namespace fs = std::filesystem;
using forms::UiEvent;

// A run that did not end by itself is ended with this status, so that the test fails instead of
// hanging.
constexpr int kDidNotEnd = 99;

class ClosingEndsTheToolTest : public ::testing::Test {
 protected:
  ClosingEndsTheToolTest() {
    TheApplication();
    fs::create_directories(runtime_);
    const std::string command = "exec '" + std::string(KV8_SIM_PATH) + "' --log --link '" + link_ +
                                "' 2>'" + (runtime_ / "sim.log").string() + "'";
    sim_ = std::make_unique<kv8::sim::testing::ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", command},
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.string()});
  }
  ~ClosingEndsTheToolTest() override {
    sim_.reset();
    fs::remove_all(runtime_);
  }

  // The frames the drive received, in order, as its log gives them ("01 06 00 2A ...").
  std::vector<std::string> Received() const {
    std::ifstream in(runtime_ / "sim.log");
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find(" rx ");
      if (at != std::string::npos) frames.push_back(line.substr(at + 4));
    }
    return frames;
  }

  // Steps through the windows while the run is up; the close comes from the run's own loop.
  void OpenEverythingHoldJogAndClose(ui::Tool& tool, Frontend& frontend) {
    const auto activePanel = [&] {
      return OnToolThread(tool.loop, [&] { return tool.navigation.ActivePanel(); });
    };
    tool.loop.Post(UiEvent::Click("Button1"));
    tool.loop.Post(UiEvent::Expand("CategoryPanel2"));
    ASSERT_TRUE(WaitFor([&] { return activePanel() == "ModalitaOperativa"; }));

    tool.loop.Post(UiEvent::Expand("CategoryPanel4"));  // the log window
    tool.loop.Post(UiEvent::Click("Button301"));        // the trend window
    tool.loop.Post([&tool] {
      // The compare window, as "Confronta file" opens it.
      const backup::DriveSet drive{
          .header = {.model = 16, .variant = 0, .hardware = 1, .software = "1.5"},
          .modelName = "KV8-Q1-300-AA-T2-N",
          .values = {}};
      tool.compareWindow.Show("axis1.toml", {.drive = drive.header, .parameters = drive.values},
                              drive);
    });
    for (const char* form : {"Form2", "Form3", "Form4"}) {
      QWidget* window = frontend.Window(form);
      ASSERT_NE(window, nullptr) << form;
      ASSERT_TRUE(WaitFor([&] { return window->isVisible(); })) << form;
    }

    auto* jog = qobject_cast<HoldButton*>(frontend.Find("Form1", "SpeedButton1"));
    ASSERT_NE(jog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return jog->isVisible() && jog->isEnabled(); }));
    ASSERT_TRUE(Activate(frontend.MainWindow()));
    QTest::mousePress(jog, Qt::LeftButton);
    // A tick has carried the jog to the drive, and the axis runs.
    ASSERT_TRUE(WaitFor([&] {
      return OnToolThread(tool.loop, [&] {
        return (tool.link.transactions.StatusWord() & drive::status::kRunning) != 0;
      });
    }));

    // About, without a mouse that would let go of the jog.
    auto* aboutButton = qobject_cast<QAbstractButton*>(frontend.Find("Form1", "Button300"));
    ASSERT_NE(aboutButton, nullptr);
    aboutButton->click();
    QWidget* about = frontend.MainWindow().findChild<QWidget*>(QStringLiteral("AboutBox"));
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitFor([&] { return about->isVisible(); }));

    QTimer::singleShot(0, &frontend.MainWindow(), [&frontend] { frontend.MainWindow().close(); });
    closed_ = true;
  }

  const fs::path runtime_ =
      fs::temp_directory_path() / ("kv8-end-" + std::to_string(std::random_device{}()));
  const std::string link_ = (runtime_ / "drive").string();
  std::unique_ptr<kv8::sim::testing::ChildProcess> sim_;
  bool closed_ = false;
};

TEST_F(ClosingEndsTheToolTest, TheRunEndsWithTheDriveReleasedAndTheSettingsSaved) {
  ASSERT_TRUE(sim_->ReadLine(10000)) << "kv8-sim printed no port";
  QFile::remove(RememberedSettingsFile());
  platform::PosixSerialSystem serial{platform::PosixPortRoots::AllIn(runtime_.string())};
  const platform::FixedHostInfo host{std::string("WORKSHOP-PC")};
  std::ostringstream notes;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(kDidNotEnd); });

  const int status = RunToolSession({
      .serial = serial,
      .host = host,
      .port = link_,
      .endRequested = nullptr,
      .started =
          [&](ui::Tool& tool, Frontend& frontend) {
            OpenEverythingHoldJogAndClose(tool, frontend);
            if (!closed_) QTimer::singleShot(0, [] { QApplication::exit(kDidNotEnd); });
            guard.start(3 * kPatienceMs);
          },
      .notes = notes,
  });

  EXPECT_TRUE(closed_);
  EXPECT_EQ(status, 0) << notes.str();
  EXPECT_TRUE(QFile::exists(RememberedSettingsFile())) << notes.str();
  QFile settings(RememberedSettingsFile());
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains(QByteArray::fromStdString(link_)));

  // The last control word the drive received: stop released, no jog.
  std::string lastControlWord;
  for (const std::string& frame : Received()) {
    if (frame.starts_with("01 06 00 2A")) lastControlWord = frame;
  }
  EXPECT_TRUE(lastControlWord.starts_with("01 06 00 2A 00 04")) << lastControlWord;
  // The port was given back: another program opens it.
  const kv8::sim::testing::CommandResult read = kv8::sim::testing::RunCommand(
      std::string(KV8CTL_PATH) + " --port " + link_ + " read-holding 42 1");
  EXPECT_NE(read.output.find("holding 42 = 4 (0x0004)"), std::string::npos) << read.output;
}

}  // namespace
}  // namespace kv8::gui::testing
