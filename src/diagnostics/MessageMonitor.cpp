#include "diagnostics/MessageMonitor.h"

#include <string_view>

#include "forms/HandlerBinding.h"

namespace kv8::diagnostics {
namespace {

using forms::kClick;

const forms::HandlerBinding<MessageMonitor> kMessageMonitorBindings[] = {
    {"Form2.SpeedButton1", kClick, &MessageMonitor::SpeedButton1Click},
    {"Form2.SpeedButton9", kClick, &MessageMonitor::SpeedButton9Click},
    {"Form2.SpeedButton22", kClick, &MessageMonitor::SpeedButton22Click},
    {"Form2.OpenDialog3", &MessageMonitor::OpenDialog3CanClose},
};

// The log window's buttons are the same in both languages; its notes follow the caption language.
constexpr std::string_view kViewOff = "View Msg";
constexpr std::string_view kViewOn = "Hold Msg";
constexpr std::string_view kSavingOn = "STOP SAVING";
constexpr std::string_view kSavingOff = "START SAVING";
// A reply's line is followed by a line of one space in the memo.
constexpr std::string_view kReplySeparator = " ";

// Saving stops at the first frame, with the view on, for which the transmitted and received
// counters add up to this; the progress bar shows the sum in tenths of it.
constexpr int32_t kSavedFrameLimit = 1000;
constexpr int32_t kFramesPerProgressStep = kSavedFrameLimit / 100;

}  // namespace

LogWindowControls LogWindowControls::Find(forms::Application& application) {
  return {
      .viewButton = application.Get("Form2.SpeedButton1"),   // "View Msg"
      .saveButton = application.Get("Form2.SpeedButton22"),  // "Start saving "
      .fileDialog = application.Get("Form2.OpenDialog3"),
      .fileNote = application.Get("Form2.Label300"),
      .memo = application.Get("Form2.Memo1"),
      .progress = application.Get("Form2.ProgressBar2"),
      .animation = application.Get("Form2.Animate1"),
  };
}

MessageMonitor::MessageMonitor(forms::Application& application, link::Link& link,
                               const language::Language& language, MonitorState& state)
    : link_(link),
      language_(language),
      state_(state),
      controls_(LogWindowControls::Find(application)),
      file_(stdioFiles_) {
  forms::BindHandlers<MessageMonitor>(application, *this, kMessageMonitorBindings);
}

void MessageMonitor::MonitorFrame(int direction) {
  if (direction == link::kReplyReceived && !state_.LogWindowOpen) return;
  const TimeOfDay time = LocalTime();
  const link::RtuFraming& framing = link_.framing;
  state_.LogLine = ComposeLogLine(
      direction, direction == link::kRequestSent ? framing.RequestFrame() : framing.ReplyFrame());

  // The line limit and the progress apply only while the view is on; on hold, saving goes on
  // without a limit.
  if (state_.LogView) {
    controls_.memo.AddLine(state_.LogLine);
    if (direction == link::kReplyReceived) controls_.memo.AddLine(std::string(kReplySeparator));
    if (state_.LogSaving) {
      ShowSavingProgress();
    } else {
      ShowAnimation(false);
    }
  }
  if (state_.LogSaving) WriteToFile(time, direction);
}

void MessageMonitor::ShowSavingProgress() {
  ShowAnimation(true);
  const link::TrafficCounters& counters = link_.framing.Counters();
  const int64_t frames = int64_t{counters.transmitted} + counters.received;
  if (frames >= kSavedFrameLimit) {
    controls_.progress.SetPosition(100);
    StopSaving();
  } else {
    controls_.progress.SetPosition(static_cast<int32_t>(frames / kFramesPerProgressStep));
  }
}

void MessageMonitor::WriteToFile(const TimeOfDay& time, int direction) {
  if (file_.WriteFrame(time, state_.LogLine, direction)) return;
  // A full disk or a vanished medium must not leave the technician believing the session is
  // being recorded.
  StopSaving();
  AddFileNote(language_.messages.MsgLogWriteError);
}

void MessageMonitor::AddFileNote(std::string_view note) {
  controls_.memo.AddLine(std::string(note));
  controls_.fileNote.SetCaption(std::string(note));
}

void MessageMonitor::StopSaving() {
  file_.Close();
  state_.LogSaving = false;
  controls_.saveButton.SetCaption(std::string(kSavingOff));
  ShowAnimation(false);
}

void MessageMonitor::ShowAnimation(bool running) {
  controls_.animation.SetVisible(running);
  controls_.animation.SetActive(running);
}

void MessageMonitor::SpeedButton1Click() {
  state_.LogView = !state_.LogView;
  controls_.viewButton.SetCaption(std::string(state_.LogView ? kViewOn : kViewOff));
  if (!state_.LogView) ShowAnimation(false);
}

void MessageMonitor::SpeedButton9Click() {
  controls_.fileDialog.Execute();
}

void MessageMonitor::OpenDialog3CanClose(bool& /*canClose*/) {
  // The path is kept whole and as the system gave it: on this platform a backslash is a
  // character of a file name, and a shortened path would name another file.
  state_.LogFilePath = controls_.fileDialog.FileName();
  const std::string& chosen = language_.messages.MsgLogFileChosen;
  controls_.memo.AddLine(chosen);
  controls_.memo.AddLine(state_.LogFilePath);
  controls_.fileNote.SetCaption(chosen + " " + state_.LogFilePath);
  state_.LogFileChosen = true;
}

void MessageMonitor::SpeedButton22Click() {
  if (state_.LogSaving) {
    StopSaving();
    return;
  }
  if (!state_.LogFileChosen) {
    AddFileNote(language_.messages.MsgLogNoFileChosen);
    return;
  }
  if (!file_.Open(state_.LogFilePath)) {
    AddFileNote(language_.messages.MsgFileOpenError);
    return;
  }
  AddFileNote(language_.messages.MsgFileOpened);
  state_.LogSaving = true;
  link_.framing.RestartFrameCounts();
  controls_.saveButton.SetCaption(std::string(kSavingOn));
}

}  // namespace kv8::diagnostics
