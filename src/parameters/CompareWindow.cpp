/*
 * Shows a parameter file beside a freshly read drive set and, on request, writes the differing
 * values back. Show builds the comparison and the drive match, drops any earlier report and
 * confirmations, and repaints. ShowAll redraws the file line, header note, grid, outcome and write
 * button from that state alone, so a language switch only calls it again. Button1Click runs one
 * restore and keeps its report. The grid then shows each row's result, and the write button stays
 * disabled. Disconnect and the two checkboxes only recheck whether writing is allowed.
 */
#include "parameters/CompareWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backup/CaptionParts.h"
#include "forms/GridRows.h"
#include "forms/HandlerBinding.h"

namespace kv8::parameters {
namespace {

// Form4's three click handlers, bound once by the constructor.
const forms::HandlerBinding<CompareWindow> kCompareWindowBindings[] = {
    {"Form4.Button1", forms::kClick, &CompareWindow::Button1Click},
    {"Form4.CheckBox1", forms::kClick, &CompareWindow::CheckBox1Click},
    {"Form4.CheckBox2", forms::kClick, &CompareWindow::CheckBox2Click},
};

// Any UI language other than English gets the Italian texts.
backup::TextLanguage TextLanguageOf(const language::Language& language) {
  return language.UiLanguage == language::kEnglish ? backup::TextLanguage::English
                                                   : backup::TextLanguage::Italian;
}

std::string Replaced(std::string text, std::string_view mark, const std::string& by) {
  // Only the first occurrence of mark is replaced. Text without it comes back unchanged.
  if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
  return text;
}

}  // namespace

CompareWindowControls CompareWindowControls::Find(forms::Application& application) {
  return {
      .window = application.Get("Form4"),
      .fileLine = application.Get("Form4.Label1"),
      .headerNote = application.Get("Form4.Label2"),
      .grid = application.Get("Form4.StringGrid1"),
      .otherDriveBox = application.Get("Form4.CheckBox1"),
      .outsideBox = application.Get("Form4.CheckBox2"),
      .writeButton = application.Get("Form4.Button1"),
      .outcome = application.Get("Form4.Label4"),
  };
}

CompareWindow::CompareWindow(forms::Application& application, link::Link& link,
                             ParameterPanel& panel, const language::Language& language)
    : controls_(CompareWindowControls::Find(application)),
      link_(link),
      panel_(panel),
      language_(language) {
  forms::BindHandlers<CompareWindow>(application, *this, kCompareWindowBindings);
  // Stays disabled until Show sets up a comparison that ShowWriteButton finds writable.
  controls_.writeButton.SetEnabled(false);
}

void CompareWindow::Show(const std::string& path, const backup::ParameterFile& file,
                         const backup::DriveSet& drive) {
  path_ = path;
  comparison_ = backup::CompareWithFile(drive.header, drive.values, file);
  match_ = backup::MatchDrive(comparison_->header);
  report_.reset();
  // The new comparison is of a drive just read, so an earlier disconnection no longer blocks
  // writing.
  driveGone_ = false;
  // Every comparison asks anew: a confirmation was for the file it was given for.
  controls_.otherDriveBox.SetChecked(false);
  controls_.outsideBox.SetChecked(false);
  // This box appears only when the match says the file belongs to another model or variant. The
  // next appears only when some row holds a value that needs confirming.
  controls_.otherDriveBox.SetVisible(match_.otherDrive);
  controls_.outsideBox.SetVisible(!backup::RowsToConfirm(comparison_->parameters).empty());
  ShowAll();
  controls_.window.SetVisible(true);
}

void CompareWindow::ShowLanguage() {
  // Before the first Show there is no comparison to redraw.
  if (comparison_) ShowAll();
}

void CompareWindow::Disconnected() {
  driveGone_ = true;
  ShowWriteButton();
}

void CompareWindow::ShowAll() {
  controls_.fileLine.SetCaption(language_.messages.MsgCompareFile + " " + path_);
  ShowHeader();
  ShowGrid();
  ShowOutcome();
  ShowWriteButton();
}

void CompareWindow::ShowHeader() {
  const backup::TextLanguage language = TextLanguageOf(language_);
  std::vector<std::string> lines;
  for (const backup::HeaderDifference& difference : comparison_->header)
    lines.push_back(backup::HeaderDifferenceText(difference, language));
  if (std::string note = backup::DriveMatchNote(match_, language); !note.empty())
    lines.push_back(std::move(note));
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  controls_.headerNote.SetVisible(!text.empty());
  controls_.headerNote.SetCaption(std::move(text));
}

void CompareWindow::ShowGrid() {
  const language::LanguageMessages& messages = language_.messages;
  const backup::TextLanguage language = TextLanguageOf(language_);
  // The first grid line is the column header. One line per compared parameter follows.
  std::vector<std::string> rows{messages.MsgCompareColumns};
  for (const backup::CompareRow& compared : comparison_->parameters) {
    const drive::ParameterRow& row = *compared.row;
    const backup::CaptionParts caption = backup::SplitCaption(backup::PanelCaption(row, language));
    std::string marks;
    if (compared.differs) marks = messages.MsgCompareDiffers;
    if (compared.outsideLimits) marks += (marks.empty() ? "" : ", ") + messages.MsgCompareOutside;
    std::string outcome;
    if (report_) {
      const auto& written = report_->parameters;
      // The restore result is found by the row's pointer, so it must be the same row the
      // comparison holds. A parameter not in the report gets an empty outcome cell.
      const auto found = std::ranges::find(written, &row, &backup::RestoredParameter::row);
      if (found != written.end()) outcome = OutcomeText(found->outcome);
    }
    // The minimum and maximum cells stay blank for a parameter with no limit rule.
    const bool limited = row.limits != drive::LimitRule::None;
    rows.push_back(forms::GridRow({
        std::string(caption.caption),
        std::string(row.name),
        std::to_string(compared.driveValue),
        std::to_string(compared.fileValue),
        limited ? std::to_string(compared.minimum) : "",
        limited ? std::to_string(compared.maximum) : "",
        std::string(caption.unit),
        std::move(marks),
        std::move(outcome),
    }));
  }
  controls_.grid.SetLines(std::move(rows));
}

void CompareWindow::ShowOutcome() {
  const language::LanguageMessages& messages = language_.messages;
  const size_t differences = Differences();
  std::string text;
  if (report_) {
    // Counts results that count as Kept. With 3 kept of 5 differences, %1 becomes 3 and %2 becomes
    // 5.
    const auto written =
        std::ranges::count_if(report_->parameters, &backup::RestoredParameter::Kept);
    text = Replaced(Replaced(messages.MsgRestoreSummary, "%1", std::to_string(written)), "%2",
                    std::to_string(differences));
  } else if (differences == 0) {
    // Equal values do not make the file this drive's.
    text = match_.otherDrive ? messages.MsgCompareSameOtherDrive : messages.MsgCompareSame;
  } else {
    // For example, 4 differing rows give the "different" message followed by " 4".
    text = messages.MsgCompareDifferent + " " + std::to_string(differences);
  }
  controls_.outcome.SetVisible(true);
  controls_.outcome.SetCaption(std::move(text));
}

void CompareWindow::ShowWriteButton() {
  // Every condition must hold: a comparison exists, no restore has run, the drive is still
  // connected, at least one row differs, and the match permits restoring with the other-drive box
  // as ticked.
  const bool allowed = comparison_ && !report_ && !driveGone_ && Differences() > 0 &&
                       backup::MayRestore(match_, controls_.otherDriveBox.Checked());
  controls_.writeButton.SetEnabled(allowed);
}

size_t CompareWindow::Differences() const {
  if (!comparison_) return 0;
  // Counts rows flagged as differing. An empty comparison gives 0, which keeps the write button
  // disabled.
  return static_cast<size_t>(
      std::ranges::count(comparison_->parameters, true, &backup::CompareRow::differs));
}

std::string CompareWindow::OutcomeText(backup::RestoreOutcome outcome) const {
  const language::LanguageMessages& messages = language_.messages;
  switch (outcome) {
    case backup::RestoreOutcome::Written:
      return messages.MsgRestoreWritten;
    case backup::RestoreOutcome::WrittenEchoLost:
      return messages.MsgRestoreWrittenEchoLost;
    case backup::RestoreOutcome::RefusedByDrive:
      return messages.MsgRestoreRefused;
    case backup::RestoreOutcome::FailedOnLine:
      return messages.MsgRestoreFailed;
    case backup::RestoreOutcome::Skipped:
      return messages.MsgRestoreSkipped;
    case backup::RestoreOutcome::Unknown:
      return messages.MsgRestoreUnknown;
  }
  // Reached only for a value outside the listed cases, which gives an empty cell.
  return {};
}

void CompareWindow::CheckBox1Click() {
  ShowWriteButton();
}

void CompareWindow::CheckBox2Click() {
  ShowWriteButton();
}

void CompareWindow::Button1Click() {
  // The button is disabled then too; a click that was queued before it was must not restore.
  if (!comparison_ || report_ || driveGone_ ||
      !backup::MayRestore(match_, controls_.otherDriveBox.Checked()))
    return;
  std::vector<const drive::ParameterRow*> confirmed;
  // Out-of-limit rows go as confirmed only when the box is ticked. Otherwise the list stays empty.
  if (controls_.outsideBox.Checked()) confirmed = backup::RowsToConfirm(comparison_->parameters);
  // Setting report_ is what blocks a second restore, whatever its results were.
  report_ = backup::RunRestore(link_.transactions, comparison_->parameters, confirmed);
  // The panel shows what the drive kept, as after its own writes.
  if (report_->readBack) panel_.ShowParameterSet(*report_->readBack);
  ShowGrid();
  ShowOutcome();
  ShowWriteButton();
}

}  // namespace kv8::parameters
