// kv8-screenshot OUTDIR [PORT]: runs the tool's windows against a drive on PORT (a running
// kv8-sim), steps through the panels as a user would, by the same events the widgets post, and
// saves a picture of each. The computer is given a name with the reserved prefix, so that the
// maker's panels are in the pictures too.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "gui/Frontend.h"
#include "gui/look/Look.h"
#include "gui/widgets/Lamp.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/NativeSystem.h"
#include "platform/TerminationSignals.h"
#include "ui/Tool.h"
#include "version/ProgramVersion.h"

namespace {

using kv8::forms::UiEvent;

// Pause after an ordinary action before the next step starts; it is also Do's default wait.
constexpr int kSettleMs = 700;
// Time given to a panel after its header is expanded, so that it can fill before its picture is
// taken.
constexpr int kPanelMs = 1600;
// Longest wait for the node lamp to turn green after Connect is clicked.
constexpr int kConnectTimeoutMs = 8000;

// One step: an action, then a wait until `done` says so or the time is up.
struct Step {
  std::function<void()> action;
  std::function<bool()> done;
  int waitMs;
};

// Plan lists the steps first, and Run then starts a 50 ms timer whose Poll works through them in
// order, one at a time. Any failed save or a drive that did not answer raises failures_, which
// makes the program exit with 1 instead of 0.
class Tour {
 public:
  Tour(kv8::ui::Tool& tool, kv8::gui::Frontend& frontend, QString folder, QString port)
      : tool_(tool), frontend_(frontend), folder_(std::move(folder)), port_(std::move(port)) {}

  void Run() {
    Plan();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(50);
  }

  int Failures() const { return failures_; }

 private:
  void Post(UiEvent event) { tool_.loop.Post(std::move(event)); }
  // A step with no action and no condition, which just lets the time pass.
  void Wait(int ms) { steps_.push_back({nullptr, nullptr, ms}); }
  void Do(std::function<void()> action, int ms = kSettleMs) {
    steps_.push_back({std::move(action), nullptr, ms});
  }
  // The step ends early once done returns true, and otherwise when timeoutMs has passed. A timeout
  // is not counted as a failure here; the check that follows the connect does that.
  void Until(std::function<bool()> done, int timeoutMs) {
    steps_.push_back({nullptr, std::move(done), timeoutMs});
  }
  void Shot(const char* window, const char* file) {
    // The wait is 0, so the picture is saved when the step starts and the next step begins in the
    // same Poll.
    Do([this, window, file] { Save(window, file); }, 0);
  }
  void Open(const std::string& header, int ms = kPanelMs) {
    Do([this, header] { Post(UiEvent::Expand(header)); }, ms);
  }

  bool NodeLampGreen() const {
    auto* lamp = qobject_cast<kv8::gui::Lamp*>(frontend_.Find("Form1", "Shape29"));
    return lamp != nullptr && lamp->LampColor() == kv8::forms::Color::Green;
  }

  void SelectPort() {
    auto* ports = qobject_cast<QComboBox*>(frontend_.Find("Form1", "ComboBox1"));
    const std::string port = port_.toStdString();
    // A port that the combo box lists is selected; any other port is typed into it.
    if (ports != nullptr && ports->findText(port_) >= 0) {
      Post(UiEvent::Select("ComboBox1", port));
    } else {
      Post(UiEvent::Edit("ComboBox1", port));  // typed as a full path
    }
  }

  // A two-step program under way, so that the pictures show the program box with its colours.
  void BuildProgram() {
    // All these events are queued in one step, and the tool thread handles them in the order they
    // were posted. Only the following wait of kSettleMs gives them time to take effect.
    Do([this] {
      Post(UiEvent::Click("CheckBox6"));
      for (const char* box : {"CheckBox7", "CheckBox9"})
        Post(UiEvent::Click(box));
      const struct {
        const char* edit;
        const char* text;
      } entries[] = {{"Edit13", "4000"}, {"Edit9", "1"}, {"Edit27", "-4000"}, {"Edit29", "2"}};
      // Each value is typed and then confirmed with Enter. Leaving Edit29 afterwards ends the
      // editing of the last field.
      for (const auto& entry : entries) {
        Post(UiEvent::Type(entry.edit, entry.text));
        Post(UiEvent::Key(entry.edit, kv8::forms::kEnterKey));
      }
      Post(UiEvent::Leave("Edit29"));
      Post(UiEvent::Click("CheckBox11"));
      Post(UiEvent::Click("SpeedButton3"));
    });
  }

  void Plan() {
    Wait(kSettleMs);
    Shot("Form1", "01-serial-disconnected.png");
    // Without a port no connection is tried, and the 02 picture shows the panel still
    // disconnected.
    if (!port_.isEmpty()) {
      Do([this] { SelectPort(); });
      Do([this] { Post(UiEvent::Click("Button1")); }, 0);
      Until([this] { return NodeLampGreen(); }, kConnectTimeoutMs);
      Wait(kSettleMs);
      Do(
          [this] {
            if (!NodeLampGreen()) {
              std::fprintf(stderr, "kv8-screenshot: the drive on %s did not answer\n",
                           port_.toLocal8Bit().constData());
              ++failures_;
            }
          },
          0);
    }
    Shot("Form1", "02-serial-connected.png");
    Open("CategoryPanel2");
    BuildProgram();
    Shot("Form1", "03-operating.png");
    // The trend of the program's moves, beside the main window.
    Do([this] { Post(UiEvent::Click("Button301")); }, 4 * kPanelMs);
    Shot("Form3", "11-trend.png");
    Do([this] { Post(UiEvent::CloseWindow("Form3")); });
    Open("CategoryPanel3");
    Shot("Form1", "04-parameters.png");
    Open("CategoryPanel4");
    Shot("Form2", "05-log-window.png");
    Do([this] { Post(UiEvent::CloseWindow("Form2")); });
    Open("CategoryPanel5", 2 * kPanelMs);
    Shot("Form1", "06-internal-test.png");
    Open("CategoryPanel1");
    Do([this] { Post(UiEvent::Click("Image23")); });
    Shot("Form1", "07-serial-english.png");
    Open("CategoryPanel2");
    Shot("Form1", "08-operating-english.png");
    Open("CategoryPanel3");
    Shot("Form1", "09-parameters-english.png");
    // Last: entering the firmware panel hides the other headers for the rest of the run.
    Open("CategoryPanel6");
    Shot("Form1", "10-firmware.png");
  }

  void Save(const char* window, const char* file) {
    QWidget* widget = frontend_.Window(window);
    const QString path = QDir(folder_).filePath(QString::fromLatin1(file));
    // A window that does not exist and a failed save are both counted as failures. On success the
    // path is printed and flushed, so that a reader of stdout sees each picture as soon as it is
    // saved.
    if (widget == nullptr || !widget->grab().save(path)) {
      std::fprintf(stderr, "kv8-screenshot: could not save %s\n", path.toLocal8Bit().constData());
      ++failures_;
      return;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
  }

  // On each tick the current step is started only once: its clock is reset and its action runs.
  // The step is left when done is true or its waitMs has elapsed, so a run of zero-wait steps
  // passes in one tick. For example, Shot's wait of 0 fails the test 0 < 0, and the loop moves on
  // at once. The function returns whenever a step still has time left to wait.
  void Poll() {
    while (next_ < steps_.size()) {
      Step& step = steps_[next_];
      if (!started_) {
        started_ = true;
        clock_.start();
        if (step.action) step.action();
      }
      // done is checked right after the action, so a condition that is already true ends the step
      // in the same tick.
      const bool done = step.done ? step.done() : false;
      if (!done && clock_.elapsed() < step.waitMs) return;
      ++next_;
      started_ = false;
    }
    timer_.stop();
    // This is reached only when every step has run.
    QApplication::exit(failures_ == 0 ? 0 : 1);
  }

  kv8::ui::Tool& tool_;
  kv8::gui::Frontend& frontend_;
  QString folder_;
  QString port_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool started_ = false;
  QElapsedTimer clock_;
  QTimer timer_;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // given leaves out the program name.
  const std::vector<std::string> given(argv + 1, argv + argc);
  if (kv8::version::AsksForVersion(given)) {
    kv8::version::PrintVersion(std::cout, "kv8-screenshot");
    return 0;
  }
  // --version and --help are answered before any QApplication is built.
  if (std::ranges::find(given, "--help") != given.end()) {
    std::cout << "usage: kv8-screenshot OUTDIR [PORT]\n"
                 "Saves a picture of every panel, in both languages, of the tool connected to\n"
                 "the drive on PORT (a running kv8-sim).\n";
    return 0;
  }
  kv8::platform::IgnoreBrokenPipe();
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  // The list includes the program name, so a size of 2 means OUTDIR alone and 3 means OUTDIR and
  // PORT.
  if (arguments.size() < 2 || arguments.size() > 3) {
    std::fprintf(stderr, "usage: kv8-screenshot OUTDIR [PORT]\n");
    return 2;
  }
  const QString folder = arguments[1];
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "kv8-screenshot: cannot create %s\n", folder.toLocal8Bit().constData());
    return 1;
  }
  kv8::gui::ApplyLook(application);

  kv8::platform::RealClock clock;
  const std::unique_ptr<kv8::platform::SerialSystem> serial =
      kv8::platform::MakeNativeSerialSystem();
  const kv8::ui::ToolSettings settings;
  // The host name starts with the reserved prefix, which is what brings the maker's panels into
  // the pictures.
  const kv8::platform::FixedHostInfo host(settings.ReservedComputerPrefix + "-SCREENSHOT");
  kv8::ui::Tool tool({clock, *serial, host}, settings);
  tool.Start();

  // As Frontend requires, the views are built and started before the tool thread runs.
  kv8::gui::Frontend frontend(tool.application, tool.loop);
  frontend.Start();
  tool.loop.RunOnThread();
  Tour tour(tool, frontend, folder, arguments.size() > 2 ? arguments[2] : QString());
  tour.Run();
  const int status = QApplication::exec();
  tool.loop.Stop();
  return status;
}
