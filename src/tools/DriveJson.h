#pragma once

#include <string>

#include "drive/DriveReads.h"
#include "drive/StatusBlock.h"
#include "tools/JsonLine.h"

namespace kv8::tools {

// "1.5".
std::string SoftwareText(const drive::DriveIdentity& identity);

// The identity as every kv8ctl event carries it: modelCode, then model and variant when the
// tool knows the code, hardware and software.
JsonLine& AddIdentity(JsonLine& line, const drive::DriveIdentity& identity);

// The status block as it came, register values in the drive's units: statusWord, alarmWord,
// parameterErrorWord, then the operating values.
JsonLine& AddStatusBlock(JsonLine& line, const drive::StatusBlock& block);

}  // namespace kv8::tools
