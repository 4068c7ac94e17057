#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics/EventRecord.h"
#include "drive/StatusBlock.h"

namespace kv8::ui {

class Tool;

// Turns what happens in the tool into the event log's events: the technician's commands as their
// handlers run, parameter writes as the mirror takes them, alarms and drive states from every
// status-block read, and the link, the connection, the drive's return, the firmware transfer and
// test mode from the tool's state after each tick and each watched handler.
class EventWatch {
 public:
  explicit EventWatch(Tool& tool) : tool_(tool) {}
  EventWatch(const EventWatch&) = delete;
  EventWatch& operator=(const EventWatch&) = delete;

  // Wraps the tool's hooks and handlers; once, after the tool has bound its own.
  void Bind();
  // After each tick: what changed in the tool's state since the last look.
  void AfterStep();

 private:
  void BindCommands();
  void BindParameterWrites();
  void StatusBlockRead(const std::optional<drive::StatusBlock>& block);
  void Record(std::string_view kind, std::string code, std::string textKey,
              std::string oldValue = {}, std::string newValue = {});
  diagnostics::EventDrive CurrentDrive() const;
  std::string TextOf(std::string_view key) const;

  Tool& tool_;
  // What the last look saw.
  bool connected_ = false;
  bool linkLost_ = false;
  bool testMode_ = false;
  bool transferStarted_ = false;
  bool upgradeCompleted_ = false;
  bool transferFault_ = false;
  bool cameBack_ = false;
  // The drive the events concern: kept from the last look at a connected, identified drive, so
  // that a disconnect still names it.
  diagnostics::EventDrive drive_;
  // The alarm and status words of the last read since the link (re)started; none after a connect,
  // a lost link or a drive's return, so alarms already on then are told as coming on.
  std::optional<uint16_t> alarms_;
  std::optional<uint16_t> states_;
};

}  // namespace kv8::ui
