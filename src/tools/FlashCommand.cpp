#include "tools/FlashCommand.h"

#include <optional>
#include <span>
#include <string>

#include "Kv8InstallSettings.h"
#include "drive/BootLoader.h"
#include "drive/DriveReads.h"
#include "drive/FirmwareLoad.h"
#include "drive/ModelTable.h"
#include "tools/CommandRunner.h"
#include "tools/DriveJson.h"
#include "tools/FailureText.h"
#include "tools/JsonLine.h"
#include "tools/ToolLine.h"

namespace kv8::tools {
namespace {

constexpr int kBarWidth = 40;

const char* RefusalText(drive::ImageVerdict verdict) {
  switch (verdict) {
    case drive::ImageVerdict::Empty:
      return "the file is empty";
    case drive::ImageVerdict::TooLarge:
      return "the file is larger than any image for the drive";
    case drive::ImageVerdict::RecordPastEnd:
      return "a record reaches beyond the end of the file";
    case drive::ImageVerdict::NoLastRecord:
      return "the records end without the last record (type 7)";
    case drive::ImageVerdict::Accepted:
      break;
  }
  return "";
}

std::string DriveText(const drive::DriveIdentity& identity) {
  const auto model = drive::FindModel(identity.modelCode);
  std::string text = model ? std::string(model->designation)
                           : "unknown model (code " + std::to_string(identity.modelCode) + ")";
  return text + ", hardware " + std::to_string(identity.hardwareVersion) + ", software " +
         SoftwareText(identity);
}

// Every event says where it happened: one script may flash a whole line of drives.
JsonLine Event(const char* name, const CtlOptions& options) {
  JsonLine line;
  line.Add("event", name).Add("port", options.port.value_or("")).Add("node", options.node);
  return line;
}

void PrintIdentity(const char* when, const drive::DriveIdentity& identity,
                   const CtlOptions& options, std::ostream& out) {
  if (!options.json) {
    out << "drive " << when << ": " << DriveText(identity) << std::endl;
    return;
  }
  JsonLine line = Event("identity", options);
  line.Add("when", when);
  out << AddIdentity(line, identity).Text() << std::endl;
}

// A bar redrawn in place on a terminal; plain lines at every tenth otherwise, and JSON at every
// whole percent, so that a long image does not flood a log.
class Progress {
 public:
  Progress(const CtlOptions& options, const Audience& audience, int32_t records, int32_t bytes,
           std::ostream& out)
      : options_(options),
        json_(options.json),
        bar_(!options.json && audience.outputIsTerminal),
        records_(records),
        bytes_(bytes),
        out_(out) {}

  void Sent(int32_t record, int32_t sentBytes) {
    const int32_t percent = drive::PercentSent(sentBytes, bytes_);
    const bool last = record == records_;
    if (bar_) {
      const int filled = percent * kBarWidth / 100;
      out_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
           << percent << "% record " << record << " of " << records_ << std::flush;
      if (last) out_ << std::endl;
      return;
    }
    const int32_t step = json_ ? 1 : 10;
    if (!last && percent / step == shown_ / step) return;
    shown_ = percent;
    if (json_) {
      out_ << Event("progress", options_)
                  .Add("record", record)
                  .Add("records", records_)
                  .Add("percent", percent)
                  .Text()
           << std::endl;
    } else {
      out_ << "record " << record << " of " << records_ << " (" << percent << "%)" << std::endl;
    }
  }

  // A bar left half drawn is ended before a message follows it.
  void Interrupted() {
    if (bar_) out_ << std::endl;
  }

 private:
  const CtlOptions& options_;
  const bool json_;
  const bool bar_;
  const int32_t records_;
  const int32_t bytes_;
  std::ostream& out_;
  int32_t shown_ = -100;  // below any step: the first record always shows
};

bool Confirmed(const CtlOptions& options, const drive::LoadedImage& image, const std::string& port,
               std::istream& in, std::ostream& err) {
  err << "Flash " << options.file << " (" << image.check.records << " records) to node "
      << options.node << " on " << port << "? [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(in, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes";
}

// The drive restarts into its new firmware: asks until it answers or the patience is spent.
std::optional<drive::DriveIdentity> IdentityAfterRestart(link::Link& link, platform::Clock& clock) {
  const platform::Duration end = clock.Now() + platform::Milliseconds(kRestartPatienceMs);
  do {
    const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(link.transactions);
    if (identity.value) return identity.value;
  } while (clock.Now() < end);
  link.transactions.WaitOutUnansweredReply();
  return std::nullopt;
}

}  // namespace

int RunFlash(const CtlOptions& options, link::Link& link, StopNoticingClock& clock,
             const Audience& audience, std::istream& in, std::ostream& out, std::ostream& err) {
  // Every check that needs no drive comes before the port is even opened.
  drive::LoadedImage image = drive::LoadFirmwareImage(options.file);
  if (!image.opened || image.unreadable) {
    err << "kv8ctl: cannot read " << options.file << '\n';
    return kExitUsage;
  }
  if (!image.Ready()) {
    err << "kv8ctl: " << options.file
        << " is no image for the drive: " << RefusalText(image.check.verdict)
        << "; nothing was sent\n";
    return kExitUsage;
  }
  if (!options.yes && !audience.inputIsTerminal) {
    err << "kv8ctl: flash asks before it starts, and there is no terminal to ask on; "
           "--yes flashes without asking\n";
    return kExitUsage;
  }
  if (options.json) {
    out << Event("image", options)
               .Add("file", options.file)
               .Add("records", image.check.records)
               .Add("bytes", static_cast<int64_t>(image.check.transferBytes))
               .Text()
        << std::endl;
  }

  const ToolLine line = OpenToolLine(options, options.baudRate, link, clock, err);
  if (line.result != link::kCommOk) return kExitFailed;
  std::optional<drive::DriveIdentity> before;
  if (!options.bootLoader) {
    const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(link.transactions);
    if (!identity.value) {
      const link::ShortReplyVerdict reply = JudgeLastReply(link);
      link.transactions.WaitOutUnansweredReply();
      err << "kv8ctl: node " << options.node << " on " << line.port << ": "
          << ExplainFailure(identity.result, reply)
          << "; nothing was sent (--boot-loader if the drive already waits in its boot loader)\n";
      return kExitFailed;
    }
    before = identity.value;
    PrintIdentity("before", *before, options, out);
  }
  if (!options.yes && !Confirmed(options, image, line.port, in, err)) {
    link.driver.ClosePort(kToolPort);
    err << "kv8ctl: not flashed\n";
    return kExitFailed;
  }

  // Ctrl-C at the question ended the process; from the answer on, it stops between records.
  clock.HoldStops();
  // Until the boot entry the drive runs its firmware: a stop leaves it as it was.
  if (clock.StopRequested()) {
    link.transactions.WaitOutUnansweredReply();
    err << "kv8ctl: stopped before the upload: nothing was flashed\n";
    return kExitStopped;
  }

  // As the firmware panel: the line at the boot loader's settings, then the boot entry.
  if (!drive::OpenBootLine(link.driver, line.port).Good()) {
    err << "kv8ctl: cannot open " << line.port << " again at the boot loader's settings\n";
    return kExitFailed;
  }
  if (!options.bootLoader) {
    const link::CommResult entry =
        drive::RequestBootLoader(link.transactions, install::kBootEntryWord);
    if (entry != link::kCommOk) {
      err << "kv8ctl: the drive did not confirm the boot entry: "
          << ExplainFailure(entry, JudgeLastReply(link)) << '\n';
      return kExitFailed;
    }
  }

  const std::span<const uint8_t> bytes(image.bytes);
  const auto total = static_cast<int32_t>(image.check.transferBytes);
  Progress progress(options, audience, image.check.records, total, out);
  const int32_t records = image.check.records;
  size_t offset = 0;
  for (int32_t record = 1; record <= records; ++record) {
    // Between two records the boot loader waits for the next one, and the rest can follow later.
    clock.SetAnnouncement(nullptr);
    if (clock.StopRequested()) {
      progress.Interrupted();
      err << "kv8ctl: stopped before record " << record << " of " << records
          << "; the drive waits in its boot loader: flash again with --boot-loader\n";
      return kExitStopped;
    }
    clock.SetAnnouncement([&progress, &err, record, records] {
      progress.Interrupted();
      err << "kv8ctl: finishing record " << record << " of " << records
          << (record < records ? ", then stopping\n" : "; it completes the update\n");
    });
    const size_t length = drive::RecordLength(bytes, offset);
    const link::CommResult result =
        drive::SendBootRecord(link, clock, bytes.subspan(offset, length));
    clock.SetAnnouncement(nullptr);
    if (result != link::kCommOk) {
      progress.Interrupted();
      err << "kv8ctl: record " << record << " of " << records << " was not acknowledged (result "
          << ResultText(result)
          << "); the drive waits in its boot loader: flash again with --boot-loader\n";
      return kExitFailed;
    }
    offset += length;
    progress.Sent(record, static_cast<int32_t>(offset));
    // The panel sends one record per tick; the boot loader is given the same pause. On the fast
    // link the next record follows its acknowledgement after the frame gap, as on the panel.
    if (!link.pace.Fast()) clock.Sleep(platform::Milliseconds(drive::kRecordWaitMs));
  }
  // The last record has gone and the drive restarts into its new firmware: a stop now ends
  // nothing, the version read back says how the update went.
  clock.SetAnnouncement(
      [&err] { err << "kv8ctl: note: the upload is complete; reading the version back\n"; });

  // The drive restarts at its own line, not the boot loader's.
  const ToolLine again = OpenToolLine(options, options.baudRate, link, clock, err);
  if (again.result != link::kCommOk) return kExitFailed;
  const std::optional<drive::DriveIdentity> after = IdentityAfterRestart(link, clock);
  if (!after) {
    err << "kv8ctl: every record was acknowledged, but node " << options.node
        << " does not answer after the update\n";
    return kExitFailed;
  }
  PrintIdentity("after", *after, options, out);
  const bool changed = !before || SoftwareText(*before) != SoftwareText(*after);
  if (options.json) {
    JsonLine done = Event("done", options);
    before ? done.Add("before", SoftwareText(*before)) : done.AddNull("before");
    done.Add("after", SoftwareText(*after)).Add("changed", changed);
    out << done.Text() << std::endl;
  } else {
    out << "software version " << (before ? SoftwareText(*before) : std::string("unknown"))
        << " -> " << SoftwareText(*after) << std::endl;
  }
  if (before && !changed) {
    err << "kv8ctl: warning: the software version is still " << SoftwareText(*after)
        << " (the same image again?)\n";
  }
  return kExitSuccess;
}

}  // namespace kv8::tools
