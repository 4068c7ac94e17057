/*
 * Turns a port-open failure into one sentence in Italian or English. It looks the failure's reason
 * up in a small table and falls back to a generic row for any reason not listed. Only for a busy
 * port with a named holder does it append the holding process's id.
 */
#include "drive/PortFailureText.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kv8::drive {
namespace {

// One reason with its sentence in both languages.
struct PortFailureRow {
  platform::OpenFailureReason reason;
  std::string_view italian;
  std::string_view english;
};

constexpr PortFailureRow kPortFailureRows[] = {
    {platform::OpenFailureReason::NoSuchPort, "Porta inesistente", "No such port"},
    {platform::OpenFailureReason::Busy, "Porta occupata", "Port busy"},
    {platform::OpenFailureReason::PermissionDenied,
     "Accesso alla porta negato (l'utente deve essere nel gruppo dialout)",
     "Permission denied (the user must be in the dialout group)"},
    {platform::OpenFailureReason::NotSerial, "Non è una porta seriale", "Not a serial port"},
};

// Its reason is never compared: this row is used whenever the lookup fails, None included.
constexpr PortFailureRow kUnknownFailure = {platform::OpenFailureReason::None,
                                            "La porta non si apre", "Cannot be opened"};

}  // namespace

std::string PortFailureText(const platform::OpenFailure& failure, bool english) {
  // Linear search projected on the reason field; the first matching row is taken.
  const auto found = std::ranges::find(kPortFailureRows, failure.reason, &PortFailureRow::reason);
  const PortFailureRow& row = found == std::end(kPortFailureRows) ? kUnknownFailure : *found;
  std::string text(english ? row.english : row.italian);
  // A holderPid of 0 or less means no process was named and nothing is added. Busy with pid 1234
  // in English gives "Port busy (held by process 1234)".
  if (failure.reason == platform::OpenFailureReason::Busy && failure.holderPid > 0) {
    text += (english ? " (held by process " : " (in uso dal processo ") +
            std::to_string(failure.holderPid) + ")";
  }
  return text;
}

}  // namespace kv8::drive
