#include "tools/ParameterStore.h"

#include "drive/HoldingRegisters.h"
#include "drive/ModelTable.h"
#include "drive/RegisterMap.h"
#include "tools/FailureText.h"

namespace kv8::tools {
namespace {

// The step's result; a failure is kept with its own reply read unless an earlier step failed.
void Note(StoreOutcome& outcome, link::CommResult result, const char* step,
          const link::Link& link) {
  if (result == link::kCommOk || !outcome.failedStep.empty()) return;
  outcome = {result, step, JudgeLastReply(link)};
}

}  // namespace

StoreOutcome StoreParameterSet(link::Link& link, platform::Clock& clock, int variant) {
  static_assert(drive::holding::kControlWord == drive::holding::kModeWord + 1);
  link::RegisterTransactions& transactions = link.transactions;
  StoreOutcome outcome;
  const link::ReadReply words = transactions.FetchHoldingRegisters(drive::holding::kModeWord, 2);
  if (!words.Good() || words.data.size() < 4) {
    Note(outcome, words.result, "reading the mode and control words", link);
    return outcome;
  }
  const uint16_t modeWord = words.Register(0);
  transactions.SetModeWord(modeWord);
  transactions.ClearControlBits(~uint32_t{0});
  transactions.SetControlBits(words.Register(1));

  const bool takePcControl =
      drive::StoreNeedsPcControl(variant) && (modeWord & drive::mode::kPcControl) == 0;
  if (takePcControl) {
    transactions.SetModeBits(drive::mode::kPcControl);
    Note(outcome, transactions.WriteModeWord(), "taking PC control", link);
  }
  if (outcome.failedStep.empty()) {
    // The pulse's two writes one by one, so that each failure is told from its own reply; the
    // bit is cleared also after a failed set, which the drive may have taken.
    transactions.SetControlBits(drive::control::kStoreParameters);
    Note(outcome, transactions.WriteControlWord(), "the store pulse", link);
    transactions.ClearControlBits(drive::control::kStoreParameters);
    Note(outcome, transactions.WriteControlWord(), "the store pulse", link);
    clock.Sleep(platform::Milliseconds(kFlashWaitMs));
  }
  if (takePcControl) {
    // Also after a failed write: the drive may have taken it without its echo arriving.
    transactions.SetModeWord(modeWord);
    Note(outcome, transactions.WriteModeWord(), "giving PC control back", link);
  }
  return outcome;
}

}  // namespace kv8::tools
