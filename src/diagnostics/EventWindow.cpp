#include "diagnostics/EventWindow.h"

#include <cstddef>
#include <vector>

#include "diagnostics/EventKinds.h"
#include "forms/GridRows.h"
#include "forms/HandlerBinding.h"
#include "platform/Files.h"

namespace kv8::diagnostics {
namespace {

const forms::HandlerBinding<EventWindow> kBindings[] = {
    {"Button305", forms::kClick, &EventWindow::Button305Click},
    {"Button306", forms::kClick, &EventWindow::Button306Click},
    {"Form5.ComboBox1", forms::kChange, &EventWindow::ComboBox1Change},
    {"Form5.Button1", forms::kClick, &EventWindow::Button1Click},
};

// The table holds the newest events only: it is made afresh at each event, and a run with an
// alarm that comes and goes all day would otherwise make every new row cost the whole day. The
// export and the day's file have them all.
constexpr size_t kShownRows = 2000;

std::string KindKey(std::string_view kind) {
  return "kind." + std::string(kind);
}

}  // namespace

EventWindowControls EventWindowControls::Find(forms::Application& application) {
  return {
      .window = application.Get("Form5"),
      .kindBox = application.Get("Form5.ComboBox1"),
      .grid = application.Get("Form5.StringGrid1"),
      .exportDialog = application.Get("Form5.SaveDialog1"),
      .statusLine = application.Get("Form5.Label1"),
  };
}

EventWindow::EventWindow(forms::Application& application, EventLog& log)
    : controls_(EventWindowControls::Find(application)), log_(log) {
  forms::BindHandlers<EventWindow>(application, *this, kBindings);
}

void EventWindow::Button305Click() {
  Open();
}

void EventWindow::Button306Click() {
  Open();
}

void EventWindow::Open() {
  controls_.window.SetVisible(true);
  ShowEvents();
  ShowFileState();
}

void EventWindow::ComboBox1Change() {
  ShowEvents();
}

void EventWindow::ShowLanguage() {
  forms::Control& box = controls_.kindBox;
  const int32_t chosen = box.ItemIndex();
  std::vector<std::string> items{log_.TextOf("kind.all")};
  for (const std::string_view kind : kEventKinds)
    items.push_back(log_.TextOf(KindKey(kind)));
  box.SetItems(std::move(items));
  box.SetItemIndex(chosen < 0 ? 0 : chosen);
  ShowEvents();
  ShowFileState();
}

bool EventWindow::Shown(const DriveEvent& event) const {
  const int32_t chosen = controls_.kindBox.ItemIndex();
  if (chosen <= 0 || chosen > static_cast<int32_t>(kEventKinds.size())) return true;
  return event.kind == kEventKinds[static_cast<size_t>(chosen - 1)];
}

void EventWindow::ShowEvents() {
  // The table is made only where it can be seen; opening the window makes it afresh.
  if (!WindowOpen()) return;
  std::vector<std::string> rows{log_.TextOf("events.columns")};
  const auto& events = log_.Events();
  for (auto it = events.rbegin(); it != events.rend() && rows.size() <= kShownRows; ++it) {
    const DriveEvent& event = *it;
    if (!Shown(event)) continue;
    const std::string text = event.textKey.empty() ? event.text : log_.TextOf(event.textKey);
    rows.push_back(
        forms::GridRow({event.time, log_.TextOf(KindKey(event.kind)), event.code, text,
                        event.oldValue, event.newValue, event.drive.port, event.drive.node,
                        event.drive.model, event.drive.hardware, event.drive.software}));
  }
  controls_.grid.SetLines(std::move(rows));
}

void EventWindow::ShowFileState() {
  if (failedFile_.empty()) failedFile_ = log_.FailedFile();
  std::string note;
  // Said once, and it stays: later rows of the run go the same way.
  if (!failedFile_.empty()) note = log_.TextOf("events.write-error") + " " + failedFile_;
  if (!exportPath_.empty()) {
    if (!note.empty()) note += "  ";
    note += log_.TextOf(exportNote_) + " " + exportPath_;
  }
  if (controls_.statusLine.Caption() != note) controls_.statusLine.SetCaption(note);
}

void EventWindow::Button1Click() {
  controls_.exportDialog.Execute([this](const std::string& path) { Export(path); });
}

void EventWindow::Export(const std::string& path) {
  std::string text(EventCsvHeader());
  text += "\r\n";
  for (const DriveEvent& event : log_.Events()) {
    if (!Shown(event)) continue;
    text += EventCsvRow(event);
    text += "\r\n";
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const bool saved = platform::SaveFileSafely(path, {bytes, text.size()});
  exportNote_ = saved ? "events.exported" : "events.export-error";
  exportPath_ = path;
  ShowFileState();
}

}  // namespace kv8::diagnostics
