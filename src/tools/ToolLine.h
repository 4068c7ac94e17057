#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "link/Link.h"
#include "platform/Clock.h"
#include "tools/CommandLine.h"

namespace kv8::tools {

// kv8ctl's one port of the link's table.
inline constexpr int kToolPort = 0;

struct ToolLine {
  link::CommResult result = link::kCommOk;  // 0 when the line is open and set
  std::string port;                         // the port named, or the system's first
};

// Opens the port of `options` as the connect sequence does (name, open, baud, data bits,
// parity, stop bits) at `baudRate`, marks the link connected for the node of `options` at the
// pace of `options` (fast or not) and drops what an earlier process left on the line. A failure is
// explained on `err`; a port whose settings were refused is closed again.
ToolLine OpenToolLine(const CtlOptions& options, int32_t baudRate, link::Link& link,
                      platform::Clock& clock, std::ostream& err);

// The port kv8ctl opens when none is named: the first the system lists, else the conventional
// first port.
std::string DefaultPort(link::PortDriver& driver);

// "9600 8E1".
std::string LineText(const CtlOptions& options, int32_t baudRate);

}  // namespace kv8::tools
