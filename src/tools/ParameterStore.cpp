#include "tools/ParameterStore.h"

#include "drive/ControlPulse.h"
#include "drive/HoldingRegisters.h"
#include "drive/ModelTable.h"
#include "drive/RegisterMap.h"

namespace kv8::tools {

StoreOutcome StoreParameterSet(link::RegisterTransactions& transactions, platform::Clock& clock,
                               int variant) {
  static_assert(drive::holding::kControlWord == drive::holding::kModeWord + 1);
  const link::ReadReply words = transactions.FetchHoldingRegisters(drive::holding::kModeWord, 2);
  if (!words.Good() || words.data.size() < 4) {
    return {words.result, "reading the mode and control words"};
  }
  const uint16_t modeWord = words.Register(0);
  transactions.SetModeWord(modeWord);
  transactions.ClearControlBits(~uint32_t{0});
  transactions.SetControlBits(words.Register(1));

  const bool takePcControl =
      drive::StoreNeedsPcControl(variant) && (modeWord & drive::mode::kPcControl) == 0;
  StoreOutcome outcome;
  if (takePcControl) {
    transactions.SetModeBits(drive::mode::kPcControl);
    outcome.result = transactions.WriteModeWord();
    if (outcome.result != link::kCommOk) outcome.failedStep = "taking PC control";
  }
  if (outcome.failedStep.empty()) {
    outcome.result = drive::PulseControlBit(transactions, drive::control::kStoreParameters);
    if (outcome.result != link::kCommOk) outcome.failedStep = "the store pulse";
    clock.Sleep(platform::Milliseconds(kFlashWaitMs));
  }
  if (takePcControl) {
    // Also after a failed write: the drive may have taken it without its echo arriving.
    transactions.SetModeWord(modeWord);
    const link::CommResult givenBack = transactions.WriteModeWord();
    if (givenBack != link::kCommOk && outcome.failedStep.empty()) {
      outcome = {givenBack, "giving PC control back"};
    }
  }
  return outcome;
}

}  // namespace kv8::tools
