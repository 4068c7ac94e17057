#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "backup/ParameterCompare.h"
#include "backup/ParameterFile.h"
#include "drive/DriveReads.h"
#include "link/RegisterTransactions.h"

// A restore and a backup's read, run to the end on the caller's thread over the link: no form
// model, so the window and kv8ctl run the same transactions and judge them alike.
namespace kv8::backup {

enum class RestoreOutcome : uint8_t {
  Written,          // read back equal, its error bit clear
  WrittenEchoLost,  // its write got no good echo, yet it reads back equal, its error bit clear
  RefusedByDrive,   // read back different, or its error bit set
  FailedOnLine,     // its write got no good echo
  Skipped,          // outside the shown limits and not confirmed: nothing sent
  Unknown,          // written, but the read-back failed: nobody knows what the drive kept
};

struct RestoredParameter {
  const drive::ParameterRow* row = nullptr;
  int32_t fileValue = 0;
  RestoreOutcome outcome = RestoreOutcome::Skipped;
  link::CommResult writeResult = link::kNotConnected;  // the write's; none sent when skipped
  std::optional<int32_t> readBack;                     // what the drive holds afterwards

  bool Kept() const {
    return outcome == RestoreOutcome::Written || outcome == RestoreOutcome::WrittenEchoLost;
  }
};

struct RestoreReport {
  std::vector<RestoredParameter> parameters;  // the differences, in the order they were written
  // The one read of the set after the writes; none when nothing was sent.
  std::optional<drive::ParameterSetRead> readBack;
  // A stop request ended the writes early: the rows after the last in `parameters` were not sent.
  bool stopped = false;

  // Something was sent and the set did not come back whole: no write is known to have been kept.
  bool ReadBackFailed() const { return readBack && !readBack->Complete(); }
  // Every difference written and kept (true for none): what a store to flash may follow.
  bool Clean() const;
};

// Writes the differing rows of `rows` in RestoreOrder, each exactly as a typed value goes out
// (FC 06 or FC 16) but without a read-back of its own; then reads the set and the parameter
// error word once, and judges every write from that. A row outside its shown limits is written
// only when it is in `confirmed`; otherwise it is skipped. A write that failed on the line does
// not stop the others: the read-back says what each of them did. `stopRequested`, asked before
// each row, ends the writes between two rows; the read-back still judges those sent.
RestoreReport RunRestore(link::RegisterTransactions& transactions, std::span<const CompareRow> rows,
                         std::span<const drive::ParameterRow* const> confirmed,
                         const std::function<bool()>& stopRequested = {});

// The differing rows whose file value lies outside the shown limits: what the technician is
// asked to confirm.
std::vector<const drive::ParameterRow*> RowsToConfirm(std::span<const CompareRow> rows);

// The drive as a backup or a compare needs it: who it is and its whole parameter set.
struct DriveSet {
  DriveHeader header;  // `saved` and `tool` left for the saver
  std::string_view modelName;
  drive::ParameterValues values;
};

struct DriveSetRead {
  enum class Failure : uint8_t {
    None,
    Identity,      // the identity read failed
    UnknownModel,  // a model code the model table does not have: no variant to file it under
    Parameters,    // the parameter block read failed
  };
  Failure failure = Failure::None;
  link::CommResult result = link::kNotConnected;  // of the read that failed; kCommOk otherwise
  drive::DriveIdentity identity{};                // when the identity came
  std::optional<DriveSet> set;
};

// The identity, then the parameter block; nothing more is read once one of them failed.
DriveSetRead ReadDriveSet(link::RegisterTransactions& transactions);

}  // namespace kv8::backup
