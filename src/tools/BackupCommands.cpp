/*
 * Runs the three parameter-file commands against one drive node. The entry point loads the file
 * when one is needed, opens the line, builds a Session with the options, link, clock, streams and
 * port name, and dispatches to Backup, Diff or Restore. Each command first reads the drive's
 * identity and parameters through ReadDrive and returns an exit status. Diff and Restore compare
 * that read with the file. Restore then writes the differing parameters, reports one outcome per
 * parameter and may store to flash. In JSON mode, the text lines on `out` become one JSON object
 * per event.
 */
#include "tools/BackupCommands.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "backup/DriveMatch.h"
#include "backup/ParameterFileStore.h"
#include "backup/RestoreOrder.h"
#include "backup/RestoreRun.h"
#include "platform/LocalCalendar.h"
#include "tools/CommandRunner.h"
#include "tools/FailureText.h"
#include "tools/JsonLine.h"
#include "tools/ParameterStore.h"
#include "tools/ToolLine.h"
#include "version/ProgramVersion.h"

namespace kv8::tools {
namespace {

// Every text the backup library renders here is asked for in this language.
constexpr backup::TextLanguage kEnglish = backup::TextLanguage::English;

// What a command needs to say where a failure happened.
struct Session {
  // Session holds only references, so it lives for one command call and must not outlive the
  // options, link, clock or streams it was built from.
  const CtlOptions& options;
  link::Link& link;
  StopNoticingClock& clock;
  std::ostream& out;
  std::ostream& err;
  // The port name as OpenToolLine returned it; it appears in every node failure line and every
  // session event.
  std::string port;

  // Example: node 3 gives "kv8ctl: node 3 on <port>: the identity read failed: ...".
  void NodeFailed(const std::string& what) const {
    err << "kv8ctl: node " << options.node << " on " << port << ": " << what << '\n';
  }
  // Every session event starts with the same three fields, so a script can tell which port and
  // node a line concerns.
  JsonLine Event(const char* name) const {
    JsonLine line;
    line.Add("event", name).Add("port", port).Add("node", options.node);
    return line;
  }
  // The failure of the exchange that has just run, from its own reply read.
  std::string LastFailure(link::CommResult result) const {
    // JudgeLastReply looks at the link's record of the last reply, so this must run right after
    // the failing exchange, before another exchange replaces that record.
    return ExplainFailure(result, JudgeLastReply(link));
  }
};

// On failure the problem goes to `err` and the optional is empty. The caller turns that into
// kExitUsage before any port is opened.
std::optional<backup::ParameterFile> LoadFile(const CtlOptions& options, std::ostream& err) {
  backup::FileReading reading = backup::LoadParameterFile(options.file);
  if (!reading.file) {
    err << "kv8ctl: " << options.file << ": " << backup::FileProblemText(reading.problem, kEnglish)
        << '\n';
  }
  return std::move(reading.file);
}

// Prints one node line for each failure kind, then returns the set the read produced. Callers
// treat an empty set as kExitFailed.
std::optional<backup::DriveSet> ReadDrive(const Session& session) {
  backup::DriveSetRead read = backup::ReadDriveSet(session.link.transactions);
  switch (read.failure) {
    case backup::DriveSetRead::Failure::None:
      break;
    case backup::DriveSetRead::Failure::Identity:
      session.NodeFailed("the identity read failed: " + session.LastFailure(read.result));
      break;
    // The identity read succeeded, but the model code is unknown to the tool, so it is shown as a
    // plain number.
    case backup::DriveSetRead::Failure::UnknownModel:
      session.NodeFailed("model code " + std::to_string(read.identity.modelCode) +
                         " is no KV8 model this tool knows");
      break;
    case backup::DriveSetRead::Failure::Parameters:
      session.NodeFailed("the parameter read failed: " + session.LastFailure(read.result));
      break;
  }
  return std::move(read.set);
}

// Example: Range(1, 3000) gives "1 to 3000".
std::string Range(int64_t minimum, int64_t maximum) {
  return std::to_string(minimum) + " to " + std::to_string(maximum);
}

// Example: "<name> (model 5, variant 1, software <text>)", from the header fields read off the
// drive.
std::string DriveText(const backup::DriveSet& drive) {
  return std::string(drive.modelName) + " (model " + std::to_string(drive.header.model) +
         ", variant " + std::to_string(drive.header.variant) + ", software " +
         drive.header.software + ")";
}

// Reads the drive and stamps the header with the local time and the tool version before saving. A
// save failure returns kExitUsage rather than kExitFailed, because the drive read had already
// succeeded.
int Backup(const Session& session) {
  const std::optional<backup::DriveSet> drive = ReadDrive(session);
  if (!drive) return kExitFailed;
  backup::ParameterFile file{.drive = drive->header, .parameters = drive->values};
  const platform::CalendarTime now = platform::LocalCalendarTime();
  file.drive.saved = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  file.drive.tool = version::VersionText();
  // The system's reason is what lets the person fix it (a missing folder, a full disk, no right).
  errno = 0;
  if (!backup::SaveParameterFile(session.options.file, file, kEnglish, drive->modelName)) {
    // Copied at once, because the stream output below may change errno.
    const int reason = errno;
    session.err << "kv8ctl: " << session.options.file << ": cannot be saved"
                << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string())
                << '\n';
    return kExitUsage;
  }
  if (session.options.json) {
    session.out << session.Event("saved")
                       .Add("file", session.options.file)
                       .Add("model", drive->modelName)
                       .Add("modelCode", drive->header.model)
                       .Add("variant", drive->header.variant)
                       .Add("hardware", drive->header.hardware)
                       .Add("software", drive->header.software)
                       .Text()
                << '\n';
  } else {
    session.out << "saved the parameters of " << DriveText(*drive) << " to " << session.options.file
                << '\n';
  }
  return kExitSuccess;
}

// "JogSpeed: drive 700, file 5000, outside 1 to 3000"
std::string DifferenceText(const backup::CompareRow& row) {
  std::string text = std::string(row.row->name) + ": drive " + std::to_string(row.driveValue) +
                     ", file " + std::to_string(row.fileValue);
  // The limits are only appended when the file's value lies outside them.
  if (row.outsideLimits) text += ", outside " + Range(row.minimum, row.maximum);
  return text;
}

// The empty name is only reached for a value outside the three listed fields.
std::string_view HeaderFieldName(backup::HeaderField field) {
  switch (field) {
    case backup::HeaderField::Model:
      return "model";
    case backup::HeaderField::Variant:
      return "variant";
    case backup::HeaderField::Software:
      return "software";
  }
  return "";
}

// The same header line serves as a "drive" event, or as a "note" when Diff waives a software
// difference.
std::string DifferenceJson(const backup::HeaderDifference& difference,
                           const char* event = "drive") {
  return JsonLine()
      .Add("event", event)
      .Add("field", HeaderFieldName(difference.field))
      .Add("drive", difference.drive)
      .Add("file", difference.file)
      .Text();
}

// Minimum, maximum and outsideLimits are always present, so a script need not parse the text form.
std::string DifferenceJson(const backup::CompareRow& row) {
  return JsonLine()
      .Add("event", "parameter")
      .Add("name", row.row->name)
      .Add("drive", int64_t{row.driveValue})
      .Add("file", int64_t{row.fileValue})
      .Add("minimum", row.minimum)
      .Add("maximum", row.maximum)
      .Add("outsideLimits", row.outsideLimits)
      .Text();
}

// Counts every header difference except a waived software one, plus every parameter row marked as
// differing. Any count above zero prints a summary on `err` and returns kExitDifferences; zero
// returns kExitSuccess.
int Diff(const Session& session, const backup::ParameterFile& file) {
  const std::optional<backup::DriveSet> drive = ReadDrive(session);
  if (!drive) return kExitFailed;
  const backup::Comparison comparison = backup::CompareWithFile(drive->header, drive->values, file);
  const bool json = session.options.json;
  int differences = 0;
  for (const backup::HeaderDifference& difference : comparison.header) {
    // After a firmware update the software differs by design; the check is of the rest.
    if (difference.field == backup::HeaderField::Software && session.options.ignoreSoftware) {
      // A waived software difference is still shown, as a "note" event on `out` in JSON mode and
      // as a note on `err` in every mode, but it is not counted.
      if (json) session.out << DifferenceJson(difference, "note") << '\n';
      session.err << "kv8ctl: note: " << backup::HeaderDifferenceText(difference, kEnglish) << '\n';
      continue;
    }
    session.out << (json ? DifferenceJson(difference)
                         : backup::HeaderDifferenceText(difference, kEnglish))
                << '\n';
    ++differences;
  }
  for (const backup::CompareRow& row : comparison.parameters) {
    if (!row.differs) continue;
    session.out << (json ? DifferenceJson(row) : DifferenceText(row)) << '\n';
    ++differences;
  }
  // The closing event gives a script the count even when it is zero.
  if (json) {
    session.out << JsonLine().Add("event", "end").Add("differences", differences).Text() << '\n';
  }
  if (differences == 0) return kExitSuccess;
  session.err << "kv8ctl: " << differences << " difference(s) between " << session.options.file
              << " and node " << session.options.node << '\n';
  return kExitDifferences;
}

// The text after "name = value: " for one restored parameter. The comparison row supplies the
// limits shown for a skipped parameter.
std::string OutcomeText(const backup::RestoredParameter& restored, const backup::CompareRow& row) {
  switch (restored.outcome) {
    case backup::RestoreOutcome::Written:
      return "written";
    case backup::RestoreOutcome::WrittenEchoLost:
      return "written (echo lost; the read-back shows the value)";
    case backup::RestoreOutcome::RefusedByDrive:
      // When the read-back equals the file value, the refusal is reported as flagged out of range;
      // otherwise the value the drive kept is shown.
      return restored.readBack == restored.fileValue
                 ? "refused by the drive (flagged as out of range)"
                 : "refused by the drive (reads back " + std::to_string(*restored.readBack) + ")";
    case backup::RestoreOutcome::FailedOnLine:
      return "failed on the line (result " + ResultText(restored.writeResult) + ")";
    case backup::RestoreOutcome::Skipped:
      return "skipped: outside " + Range(row.minimum, row.maximum) + " (--force writes it)";
    case backup::RestoreOutcome::Unknown:
      return "not known: the read-back failed";
  }
  return {};
}

// The short outcome names for the JSON "restored" event; they are separate from the sentences
// OutcomeText gives.
const char* OutcomeName(backup::RestoreOutcome outcome) {
  switch (outcome) {
    case backup::RestoreOutcome::Written:
      return "written";
    case backup::RestoreOutcome::WrittenEchoLost:
      return "writtenEchoLost";
    case backup::RestoreOutcome::RefusedByDrive:
      return "refused";
    case backup::RestoreOutcome::FailedOnLine:
      return "failedOnLine";
    case backup::RestoreOutcome::Skipped:
      return "skipped";
    case backup::RestoreOutcome::Unknown:
      return "unknown";
  }
  return "";
}

std::string RestoredJson(const backup::RestoredParameter& restored) {
  JsonLine line;
  line.Add("event", "restored")
      .Add("name", restored.row->name)
      .Add("file", int64_t{restored.fileValue})
      .Add("outcome", OutcomeName(restored.outcome));
  // A missing read-back is written as JSON null, not left out, so every "restored" event carries
  // the same fields.
  restored.readBack ? line.Add("readBack", int64_t{*restored.readBack}) : line.AddNull("readBack");
  return line.Text();
}

// Matches by pointer identity, which holds only while both lists come from the same comparison;
// the match supplies the limits a row was checked against.
const backup::CompareRow& RowOf(const backup::Comparison& comparison,
                                const drive::ParameterRow* row) {
  for (const backup::CompareRow& compared : comparison.parameters) {
    if (compared.row == row) return compared;
  }
  return comparison.parameters.front();  // never: every restored row comes from the comparison
}

// A file of another model or variant is refused like a bad file: nothing is written, and only
// the command line (--force) changes that. Another software version is worth a warning.
bool AcceptDrive(const Session& session, const backup::Comparison& comparison) {
  // One message at most: the refusal when another drive's file has no --force, otherwise a warning
  // for another drive or another software version. Every header difference is then listed under
  // it.
  const backup::DriveMatch match = backup::MatchDrive(comparison.header);
  if (match.otherDrive && !session.options.force) {
    session.err << "kv8ctl: " << session.options.file
                << ": the file is of another drive model or variant; --force writes it\n";
  } else if (match.otherDrive || match.otherSoftware) {
    session.err << "kv8ctl: warning: the file is of another "
                << (match.otherDrive ? "drive model or variant" : "software version") << '\n';
  }
  for (const backup::HeaderDifference& difference : comparison.header) {
    session.err << "kv8ctl:   " << backup::HeaderDifferenceText(difference, kEnglish) << '\n';
    if (session.options.json) session.out << DifferenceJson(difference) << '\n';
  }
  // The decision itself is MayRestore's, from the match and --force; Restore turns a false into
  // kExitUsage with nothing written.
  return backup::MayRestore(match, session.options.force);
}

// The name of the failed step is empty on success; on failure it goes into the node line together
// with the explanation of the reply.
int Store(const Session& session, int variant) {
  const StoreOutcome stored = StoreParameterSet(session.link, session.clock, variant);
  if (!stored.failedStep.empty()) {
    session.NodeFailed("store to flash failed at " + stored.failedStep + ": " +
                       ExplainFailure(stored.result, stored.reply));
    return kExitFailed;
  }
  session.out << (session.options.json ? session.Event("stored").Text() : "stored to flash")
              << '\n';
  return kExitSuccess;
}

// The error word is read last, so only its failure can be explained from the port's record.
std::string ReadBackFailure(const Session& session, const drive::ParameterSetRead& readBack) {
  if (!readBack.errorWord.value) return session.LastFailure(readBack.errorWord.result);
  // With the error word read, it was the block read that failed. Only its result code is shown,
  // because the port's record now holds the error word's reply, not the block's.
  return "the parameter block read failed (result " + ResultText(readBack.values.result) + ")";
}

// Reads and compares, checks the file's drive, writes through RunRestore and reports each
// parameter. Then it picks one exit status in this order: stopped; failed on the line or at
// read-back; stopped before the store; not every difference kept; and finally store or success.
int Restore(const Session& session, const backup::ParameterFile& file) {
  const std::optional<backup::DriveSet> drive = ReadDrive(session);
  if (!drive) return kExitFailed;
  const backup::Comparison comparison = backup::CompareWithFile(drive->header, drive->values, file);
  if (!AcceptDrive(session, comparison)) return kExitUsage;

  std::vector<const drive::ParameterRow*> confirmed;
  // With --force, the rows RowsToConfirm picks are handed over as confirmed, so RunRestore may
  // write them; without it the list stays empty.
  if (session.options.force) confirmed = backup::RowsToConfirm(comparison.parameters);
  // A parameter is written whole or not at all: a stop waits for the one in progress.
  session.clock.SetAnnouncement([&session] {
    session.err << "kv8ctl: finishing the parameter in progress, then stopping\n";
  });
  const backup::RestoreReport report =
      backup::RunRestore(session.link.transactions, comparison.parameters, confirmed,
                         [&session] { return session.clock.StopRequested(); });
  session.clock.SetAnnouncement(nullptr);
  const bool json = session.options.json;
  // In JSON mode an empty report prints nothing, and a script simply sees no "restored" events.
  if (report.parameters.empty() && !json) session.out << "no differences: nothing written\n";
  bool failedOnLine = false;
  for (const backup::RestoredParameter& restored : report.parameters) {
    if (json) {
      session.out << RestoredJson(restored) << '\n';
    } else {
      session.out << restored.row->name << " = " << restored.fileValue << ": "
                  << OutcomeText(restored, RowOf(comparison, restored.row)) << '\n';
    }
    // Only FailedOnLine counts as a line failure here; refusals, skips and unknown outcomes are
    // left to report.Clean() below.
    failedOnLine |= restored.outcome == backup::RestoreOutcome::FailedOnLine;
  }
  if (report.ReadBackFailed()) {
    session.NodeFailed("the read-back failed: " + ReadBackFailure(session, *report.readBack) +
                       "; what the drive kept is not known");
  }
  if (report.stopped) {
    // Example: a stop after 3 of 7 differences prints "stopped after 3 of 7 difference(s)". The
    // total is counted again with RestoreOrder over the comparison.
    session.err << "kv8ctl: stopped after " << report.parameters.size() << " of "
                << backup::RestoreOrder(comparison.parameters).size() << " difference(s)"
                << (session.options.store ? ", not stored to flash" : "") << "; restore "
                << session.options.file << " again to write the rest\n";
    // A stop wins over line failures in the same run, so a stopped restore always exits with
    // kExitStopped.
    return kExitStopped;
  }
  if (report.ReadBackFailed() || failedOnLine) {
    if (session.options.store) session.err << "kv8ctl: not stored to flash\n";
    return kExitFailed;
  }
  // Every difference went out, but the store to flash is a step of its own.
  if (session.options.store && session.clock.StopRequested()) {
    session.err << "kv8ctl: stopped before the store to flash: the parameters are written but "
                   "not stored\n";
    return kExitStopped;
  }
  if (!report.Clean()) {
    session.err << "kv8ctl: not every difference was kept"
                << (session.options.store ? "; not stored to flash" : "") << '\n';
    return kExitDifferences;
  }
  // The store is given the variant read from the drive, not the file's.
  return session.options.store ? Store(session, drive->header.variant) : kExitSuccess;
}

}  // namespace

// Diff and restore load the file first, so a bad file returns kExitUsage before the line opens;
// backup loads nothing.
int RunParameterFileCommand(const CtlOptions& options, link::Link& link, StopNoticingClock& clock,
                            std::ostream& out, std::ostream& err) {
  std::optional<backup::ParameterFile> file;
  if (options.command != CtlCommand::Backup) {
    file = LoadFile(options, err);
    if (!file) return kExitUsage;
  }
  // Any result other than kCommOk ends the command with kExitFailed before any drive exchange.
  const ToolLine line = OpenToolLine(options, options.baudRate, link, clock, err);
  if (line.result != link::kCommOk) return kExitFailed;

  const Session session{options, link, clock, out, err, line.port};
  // Stays kExitUsage for a command this function does not handle.
  int status = kExitUsage;
  switch (options.command) {
    case CtlCommand::Backup:
      status = Backup(session);
      break;
    case CtlCommand::Diff:
      status = Diff(session, *file);
      break;
    case CtlCommand::Restore:
      status = Restore(session, *file);
      break;
    default:
      break;
  }
  // A reply still owed arrives here, not in the next process's answer.
  link.transactions.WaitOutUnansweredReply();
  return status;
}

}  // namespace kv8::tools
