#pragma once

#include <cstdint>
#include <string>

#include "platform/SerialDevice.h"

namespace kv8::connection {

// What the serial panel's status line says about the last connect and the link since, or why a
// header did not open its panel.
enum class LinkStatus : uint8_t {
  None,
  Connected,
  PortBusy,
  NoSuchPort,
  PermissionDenied,
  PortNotSerial,
  SettingRefused,
  DriveSilent,
  DriveNotRecognised,
  LinkLost,
  DriveChanged,
  // A header refused its panel; the line says why.
  PanelNeedsDrive,
  PanelReserved,
  PanelsClosedAfterUpgrade,
};

struct LinkStatusLine {
  LinkStatus status = LinkStatus::None;
  // The busy port's holder (0: not known), or the model code a drive not recognised reported.
  int detail = 0;
};

LinkStatus StatusOfOpenFailure(platform::OpenFailureReason reason);

// The line in the caption language (1 Italian, 2 English; anything else shows Italian).
std::string LinkStatusText(const LinkStatusLine& line, int32_t uiLanguage);

}  // namespace kv8::connection
