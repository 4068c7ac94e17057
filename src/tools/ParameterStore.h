#pragma once

#include <optional>
#include <string>

#include "link/Link.h"
#include "link/ReplyShape.h"
#include "platform/Clock.h"

namespace kv8::tools {

// The drive writes its flash after the store pulse; nothing else is asked of it meanwhile.
inline constexpr int kFlashWaitMs = 500;

struct StoreOutcome {
  link::CommResult result = link::kCommOk;       // of the step that failed
  std::string failedStep;                        // empty when the store went out
  std::optional<link::ShortReplyVerdict> reply;  // what that step's own reply read delivered
};

// "Salva Parametri" from a process that does not know the drive's words: reads the mode and
// control words, so that the pulse carries the control word the drive has (a stop released
// stays released), and on a variant whose drive ignores the store without PC control takes PC
// control for the pulse and gives the mode word back as it was read, whatever became of the
// pulse.
StoreOutcome StoreParameterSet(link::Link& link, platform::Clock& clock, int variant);

}  // namespace kv8::tools
