#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "sim/DriveModel.h"
#include "sim/DriveResponder.h"
#include "sim/SilenceFramer.h"
#include "sim/Transmission.h"

namespace kv8::sim {

// Several drives on one RS-485 line: every drive hears every frame, and each decides by its own
// address whether to answer. Replies of drives that answer the same frame overlap on the wire:
// each later one starts one character after the one before it, and where two drivers meet a
// driven 0 bit wins (the idle line is all 1s), so the master receives one garbled reply.
// The bus does not own its drives; they must outlive it.
class DriveBus {
 public:
  void Attach(DriveModel& model, DriveResponder& responder);
  bool Empty() const { return drives_.empty(); }

  void AdvanceTo(platform::Duration now);
  // A drive in its boot loader sets the line's pace; else the first drive's Modbus line.
  const LineFormat& ListeningAt() const;
  // Every drive hears the frame; the answer on the line, merged when several answered.
  // `characterTime` places the overlapping replies.
  std::optional<Transmission> OnFrame(const ReceivedFrame& frame,
                                      const platform::LineSettings* sentWith,
                                      platform::Duration characterTime);
  // Power off and on again: every drive on the line.
  void PowerCycle();

 private:
  struct Drive {
    DriveModel* model;
    DriveResponder* responder;
  };
  std::vector<Drive> drives_;
};

// The bytes the line carries when `transmissions` go out together, as above; the earliest
// delay is the merged reply's.
Transmission MergeOnLine(const std::vector<Transmission>& transmissions,
                         platform::Duration characterTime);

}  // namespace kv8::sim
