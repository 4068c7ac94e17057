/*
 * Builds a progress message by putting the records sent in place of each %1 and the total in place
 * of each %2, copying every other character unchanged; "%1 of %2" with 3 and 10 gives "3 of 10".
 */
#include "firmware/ProgressText.h"

namespace kv8::firmware {

std::string RecordsSentText(std::string_view message, int32_t sent, int32_t total) {
  std::string text;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '%' && i + 1 < message.size() &&
        (message[i + 1] == '1' || message[i + 1] == '2')) {
      text += std::to_string(message[i + 1] == '1' ? sent : total);
      ++i;
    } else {
      text += message[i];
    }
  }
  return text;
}

}  // namespace kv8::firmware
