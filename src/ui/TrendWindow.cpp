/*
 * Drives the trend window's controls over a shared TrendHistory. The constructor finds the Form3
 * controls by name, binds click and change handlers from a table, hooks the plot's file-written
 * callback and pushes the initial series, range and pause state to the plot. Series boxes, the
 * range combo and the pause button each map to one plot setting. Clearing goes through a
 * confirmation button and empties both the history and the publisher's copy. CSV export writes the
 * history between two times fixed at click time; PNG export hands a file name to the plot and
 * reports when told.
 */
#include "ui/TrendWindow.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "forms/HandlerBinding.h"
#include "platform/Files.h"

namespace kv8::ui {
namespace {

using forms::kChange;
using forms::kClick;

// Button301 and Button302 carry no form prefix because they sit on the main window; the rest are
// on Form3. All eleven series boxes share one handler, which rereads every box.
const forms::HandlerBinding<TrendWindow> kTrendWindowBindings[] = {
    {"Button301", kClick, &TrendWindow::Button301Click},
    {"Button302", kClick, &TrendWindow::Button302Click},
    {"Form3.CheckBox1", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox2", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox3", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox4", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox5", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox6", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox7", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox8", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox9", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox10", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.CheckBox11", kClick, &TrendWindow::SeriesBoxClick},
    {"Form3.ComboBox1", kChange, &TrendWindow::ComboBox1Change},
    {"Form3.SpeedButton1", kClick, &TrendWindow::SpeedButton1Click},
    {"Form3.SpeedButton2", kClick, &TrendWindow::SpeedButton2Click},
    {"Form3.SpeedButton3", kClick, &TrendWindow::SpeedButton3Click},
    {"Form3.SpeedButton4", kClick, &TrendWindow::SpeedButton4Click},
    {"Form3.SpeedButton5", kClick, &TrendWindow::SpeedButton5Click},
    {"Form3.SpeedButton6", kClick, &TrendWindow::SpeedButton6Click},
};

// The range choices in the order of the list: seconds shown, 0 for the whole history.
constexpr int32_t kRangeSeconds[] = {10, 60, 600, 0};

// Infinite bounds mean no limit on a CSV range, as in the whole-history export and VisibleRange's
// fallback.
constexpr double kEverything = std::numeric_limits<double>::infinity();

// "FROM TO" in seconds, both finite and in order; none otherwise.
std::optional<std::pair<double, double>> ParseRange(const std::string& text) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  double from = 0;
  double to = 0;
  auto first = std::from_chars(at, end, from);
  // from_chars skips no spaces, so exactly one space must separate the numbers: "2.5 10" gives
  // {2.5, 10}, while "2.5", "2.5  10" and "2.5 10 " are refused.
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ') return std::nullopt;
  auto second = std::from_chars(first.ptr + 1, end, to);
  if (second.ec != std::errc() || second.ptr != end) return std::nullopt;
  // from_chars accepts inf and nan, hence the finiteness test; "10 2" fails on order.
  if (!std::isfinite(from) || !std::isfinite(to) || from > to) return std::nullopt;
  return std::pair{from, to};
}

}  // namespace

// The series boxes go into the array in number order, box 1 first, so box i lines up with series
// index i - 1.
TrendWindowControls TrendWindowControls::Find(forms::Application& application) {
  auto box = [&application](int number) -> std::reference_wrapper<forms::Control> {
    return application.Get("Form3.CheckBox" + std::to_string(number));
  };
  return {
      .window = application.Get("Form3"),
      .plot = application.Get("Form3.Chart1"),
      .seriesBoxes = {box(1), box(2), box(3), box(4), box(5), box(6), box(7), box(8), box(9),
                      box(10), box(11)},
      .rangeBox = application.Get("Form3.ComboBox1"),
      .pauseButton = application.Get("Form3.SpeedButton1"),
      .clearConfirm = application.Get("Form3.SpeedButton6"),
      .csvDialog = application.Get("Form3.SaveDialog1"),
      .pngDialog = application.Get("Form3.SaveDialog2"),
      .exportNote = application.Get("Form3.Label2"),
  };
}

// publisher_ takes controls_.plot, which works only because controls_ is declared before
// publisher_ and so is initialized first; reordering those members would hand it a reference into
// an unbuilt struct.
TrendWindow::TrendWindow(forms::Application& application, trend::TrendHistory& history,
                         const language::Language& language)
    : controls_(TrendWindowControls::Find(application)),
      history_(history),
      language_(language),
      publisher_(history, controls_.plot, application.Changes()) {
  forms::BindHandlers<TrendWindow>(application, *this, kTrendWindowBindings);
  controls_.plot.handlers.onFileWritten = [this](const std::string& path, bool written) {
    PngWritten(path, written);
  };

  // Brings the plot in line with the design state of the boxes, the range combo and the pause flag
  // before the first tick.
  ShowSeries();
  ShowRange();
  ShowPause();
}

void TrendWindow::ShowLanguage() {
  forms::Control& range = controls_.rangeBox;
  // The selection is read before the list is replaced and set again after, so a language switch
  // keeps the chosen range; only the last item's caption depends on the language.
  const int32_t chosen = range.ItemIndex();
  range.SetItems({"10 s", "60 s", "10 min", language_.messages.MsgTrendAll});
  range.SetItemIndex(chosen);
  ShowPause();
  ShowSeries();
}

void TrendWindow::Button301Click() {
  Open();
}

void TrendWindow::Button302Click() {
  Open();
}

void TrendWindow::Open() {
  controls_.window.SetVisible(true);
  // Publishes at once instead of waiting for the next tick.
  publisher_.Publish();
}

void TrendWindow::SeriesBoxClick() {
  ShowSeries();
}

void TrendWindow::ComboBox1Change() {
  ShowRange();
}

void TrendWindow::SpeedButton1Click() {
  paused_ = !paused_;
  ShowPause();
}

void TrendWindow::SpeedButton2Click() {
  // An hour of history is not erased by one click.
  forms::Control& confirm = controls_.clearConfirm;
  confirm.SetVisible(!confirm.Visible());
}

void TrendWindow::SpeedButton6Click() {
  controls_.clearConfirm.SetVisible(false);
  history_.Clear();
  // Cleared reads the history's counts after Clear, so only what is recorded from then on goes out
  // next.
  publisher_.Cleared();
  // Emptying the plot's text drops the view range it held, so VisibleRange falls back to the
  // chosen interval.
  controls_.plot.SetText("");
}

void TrendWindow::SpeedButton3Click() {
  controls_.csvDialog.Execute(
      [this](const std::string& path) { ExportCsv(path, -kEverything, kEverything); });
}

void TrendWindow::SpeedButton4Click() {
  // The range is taken when the button is clicked: the view may move on while the dialog waits.
  const auto [from, to] = VisibleRange();
  controls_.csvDialog.Execute(
      [this, from, to](const std::string& path) { ExportCsv(path, from, to); });
}

void TrendWindow::SpeedButton5Click() {
  controls_.pngDialog.Execute([this](const std::string& path) {
    // The previous note is blanked once a file is chosen; the new one comes from PngWritten when
    // the front end reports.
    controls_.exportNote.SetCaption("");
    controls_.plot.SetFileName(path);
  });
}

void TrendWindow::PngWritten(const std::string& path, bool written) {
  const std::string& note =
      written ? language_.messages.MsgTrendExported : language_.messages.MsgLogWriteError;
  controls_.exportNote.SetCaption(note + " " + path);
  // Asked for once: the same name chosen again is written again, and a front end that attaches
  // later does not write it anew.
  controls_.plot.SetFileName("");
}

void TrendWindow::ShowSeries() {
  const std::vector<trend::SeriesInfo> series = history_.Series();
  std::vector<std::string> shown;
  // The legend names the shown series as their boxes do: in the caption language, with units.
  std::vector<std::string> captions;
  // Box i pairs with series i, stopping at the shorter list; unchecked boxes are left out of both
  // lists, which stay equal in length and order.
  for (size_t i = 0; i < controls_.seriesBoxes.size() && i < series.size(); ++i) {
    const forms::Control& box = controls_.seriesBoxes[i];
    if (!box.Checked()) continue;
    shown.push_back(series[i].name);
    captions.push_back(box.Text());
  }
  controls_.plot.SetItems(std::move(shown));
  controls_.plot.SetLines(std::move(captions));
}

void TrendWindow::ShowRange() {
  const int32_t chosen = controls_.rangeBox.ItemIndex();
  // No selection (-1) or an index past the table leaves the interval as it was; index 1 sets 60 s,
  // index 3 sets 0 for the whole history.
  if (chosen < 0 || chosen >= static_cast<int32_t>(std::size(kRangeSeconds))) return;
  controls_.plot.SetInterval(kRangeSeconds[chosen]);
}

void TrendWindow::ShowPause() {
  controls_.plot.SetActive(!paused_);
  controls_.pauseButton.SetCaption(paused_ ? language_.messages.MsgTrendResume
                                           : language_.messages.MsgTrendPause);
}

std::pair<double, double> TrendWindow::VisibleRange() const {
  if (auto shown = ParseRange(controls_.plot.Text())) return *shown;
  // Example: interval 60 with the newest sample at 1234.5 s gives {1174.5, 1234.5}; interval 0,
  // the whole-history choice, or an empty history gives infinite bounds.
  const int32_t span = controls_.plot.Interval();
  if (span <= 0 || history_.Empty()) return {-kEverything, kEverything};
  const double newest = history_.TimeAt(history_.Size() - 1);
  return {newest - span, newest};
}

void TrendWindow::ExportCsv(const std::string& path, double from, double to) {
  const std::string text = trend::TrendCsv(history_, from, to);
  // SaveFileSafely takes bytes, so the text's chars are viewed as uint8_t in place; the note then
  // shows the exported or write-error message, a space and the path.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const bool saved = platform::SaveFileSafely(path, {bytes, text.size()});
  const std::string& note =
      saved ? language_.messages.MsgTrendExported : language_.messages.MsgLogWriteError;
  controls_.exportNote.SetCaption(note + " " + path);
}

}  // namespace kv8::ui
