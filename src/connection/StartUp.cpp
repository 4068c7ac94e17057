/*
 * Grants reserved access when the computer's name starts with the given prefix, and fills the
 * serial port box from the port driver. The box gets the listed ports, or the driver's
 * conventional names when none are listed. The first fill selects item 0, and a refill puts back
 * whatever text the box held.
 */
#include "connection/StartUp.h"

#include <optional>
#include <string>

namespace kv8::connection {
namespace {
constexpr size_t kPrefixLength = 4;
}

uint8_t ComputeReservedAccess(const platform::HostInfo& host, std::string_view prefix) {
  const std::optional<std::string> name = host.ComputerName();
  if (!name) return 0;
  // As a bounded C string comparison: a shorter name or prefix ends where it ends.
  return std::string_view(*name).substr(0, kPrefixLength) == prefix.substr(0, kPrefixLength) ? 1
                                                                                             : 0;
}

namespace {
void SetPortItems(forms::Control& portBox, link::PortDriver& driver) {
  const std::vector<std::string>& listed = driver.ListSerialPorts();
  portBox.SetItems(listed.empty() ? driver.ConventionalPorts() : listed);
}
}  // namespace

void FillPortList(forms::Control& portBox, link::PortDriver& driver) {
  SetPortItems(portBox, driver);
  portBox.SetItemIndex(0);
}

void RefillPortList(forms::Control& portBox, link::PortDriver& driver) {
  // Read before the items are replaced, so the earlier choice can be restored after them.
  std::string chosen = portBox.Text();
  SetPortItems(portBox, driver);
  portBox.SetText(std::move(chosen));
}

}  // namespace kv8::connection
