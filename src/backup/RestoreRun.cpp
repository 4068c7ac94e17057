/*
 * Runs a restore and a whole-drive read over the register link. RunRestore writes the differing
 * rows in RestoreOrder and records each write's line result. It then reads the set and the error
 * word once and hands every record to JudgeFromReadBack, which settles its final outcome.
 * ReadDriveSet reads the identity, looks up the model, then reads the parameter block, stopping at
 * the first failure.
 */
#include "backup/RestoreRun.h"

#include <algorithm>

#include "backup/RestoreOrder.h"
#include "drive/ModelTable.h"
#include "drive/ParameterWrite.h"

namespace kv8::backup {
namespace {

// Linear search by row address; null when the row is not in `rows`. RunRestore dereferences the
// result unchecked, since RestoreOrder draws its rows from the same span.
const CompareRow* CompareRowOf(std::span<const CompareRow> rows, const drive::ParameterRow* row) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [row](const CompareRow& r) { return r.row == row; });
  return found == rows.end() ? nullptr : &*found;
}

// kNoErrorBit marks a row with no bit in the error word. Example: errorBit 3 tests the mask 0x8.
bool ErrorBitSet(const drive::ParameterRow& row, uint32_t errorWord) {
  return row.errorBit != drive::kNoErrorBit && (errorWord & (uint32_t{1} << row.errorBit)) != 0;
}

// Skipped stays Skipped. If the read-back is incomplete, Written becomes Unknown and FailedOnLine
// stays. If it is whole, an equal value with a clear error bit keeps Written and turns
// FailedOnLine into WrittenEchoLost. Otherwise Written becomes RefusedByDrive and FailedOnLine
// stays.
void JudgeFromReadBack(RestoredParameter& restored, const drive::ParameterSetRead& readBack) {
  if (restored.outcome == RestoreOutcome::Skipped) return;
  const bool echoLost = restored.outcome == RestoreOutcome::FailedOnLine;
  if (!readBack.Complete()) {
    // A write that failed on the line stays so; of one that went through nothing is known.
    if (!echoLost) restored.outcome = RestoreOutcome::Unknown;
    return;
  }
  // Both optional fields are dereferenced only after the Complete() check above.
  const int32_t held = readBack.values.value->At(*restored.row);
  restored.readBack = held;
  const bool kept =
      held == restored.fileValue && !ErrorBitSet(*restored.row, *readBack.errorWord.value);
  if (echoLost) {
    // The request reached the drive and only its answer was lost: the read-back tells.
    if (kept) restored.outcome = RestoreOutcome::WrittenEchoLost;
    return;
  }
  restored.outcome = kept ? RestoreOutcome::Written : RestoreOutcome::RefusedByDrive;
}

}  // namespace

// True for an empty report as well, since all_of over nothing is true. Any Skipped, Unknown,
// refused or line-failed row makes it false.
bool RestoreReport::Clean() const {
  return std::all_of(parameters.begin(), parameters.end(),
                     [](const RestoredParameter& p) { return p.Kept(); });
}

std::vector<const drive::ParameterRow*> RowsToConfirm(std::span<const CompareRow> rows) {
  std::vector<const drive::ParameterRow*> toConfirm;
  for (const CompareRow& row : rows) {
    if (row.differs && row.outsideLimits) toConfirm.push_back(row.row);
  }
  return toConfirm;
}

RestoreReport RunRestore(link::RegisterTransactions& transactions, std::span<const CompareRow> rows,
                         std::span<const drive::ParameterRow* const> confirmed,
                         const std::function<bool()>& stopRequested) {
  RestoreReport report;
  for (const drive::ParameterRow* row : RestoreOrder(rows)) {
    // Checked before each row, so a stop leaves `parameters` holding only the rows already
    // handled; the rest get no record.
    if (stopRequested && stopRequested()) {
      report.stopped = true;
      break;
    }
    const CompareRow& compared = *CompareRowOf(rows, row);
    RestoredParameter restored{.row = row, .fileValue = compared.fileValue, .readBack = {}};
    // A row within its limits is always written; one outside them only when its pointer is found
    // in `confirmed`, compared by address.
    const bool mayWrite = !compared.outsideLimits ||
                          std::find(confirmed.begin(), confirmed.end(), row) != confirmed.end();
    if (mayWrite) {
      const drive::ParameterWriteResult written =
          drive::WriteParameter(transactions, *row, compared.fileValue);
      // A value the reader let through always fits; one that does not is never sent.
      if (written.Refused()) {
        restored.outcome = RestoreOutcome::Skipped;
      } else {
        restored.writeResult = written.result;
        restored.outcome = written.Good() ? RestoreOutcome::Written : RestoreOutcome::FailedOnLine;
      }
    }
    report.parameters.push_back(restored);
  }
  // When every row was skipped, or none differed, no read-back is made and `readBack` stays empty,
  // so ReadBackFailed() is false.
  const bool anySent =
      std::any_of(report.parameters.begin(), report.parameters.end(),
                  [](const RestoredParameter& p) { return p.outcome != RestoreOutcome::Skipped; });
  if (!anySent) return report;
  report.readBack = drive::ReadParameterSet(transactions);
  for (RestoredParameter& restored : report.parameters)
    JudgeFromReadBack(restored, *report.readBack);
  return report;
}

DriveSetRead ReadDriveSet(link::RegisterTransactions& transactions) {
  DriveSetRead read;
  const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(transactions);
  read.result = identity.result;
  if (!identity.value) {
    read.failure = DriveSetRead::Failure::Identity;
    return read;
  }
  read.identity = *identity.value;
  // An unknown model ends the read before the block, because the header needs the model's variant.
  const std::optional<drive::ModelRow> model = drive::FindModel(read.identity.modelCode);
  if (!model) {
    read.failure = DriveSetRead::Failure::UnknownModel;
    return read;
  }
  const drive::Fetched<std::vector<uint16_t>> block = drive::ReadParameterBlock(transactions);
  // This overwrites the identity read's result, so on success `result` holds the block read's
  // result.
  read.result = block.result;
  if (!block.value) {
    read.failure = DriveSetRead::Failure::Parameters;
    return read;
  }
  read.set = DriveSet{.header = HeaderOf(read.identity, model->variant),
                      .modelName = model->designation,
                      .values = drive::ParameterValues::FromRegisters(*block.value)};
  return read;
}

}  // namespace kv8::backup
