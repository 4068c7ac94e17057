#pragma once

#include <cstdint>

#include "drive/ParameterTable.h"
#include "drive/RegisterDecoders.h"
#include "link/Link.h"
#include "platform/FakeSerial.h"
#include "sim/SimulatedDrive.h"

namespace kv8::drive::testsupport {

// A link connected to node 1 of the in-process simulated drive, on port 0 at the drive's own
// 9600 8E1: drive operations run over it as over a real line, in virtual time.
struct SimulatedDriveBench {
  SimulatedDriveBench() {
    link.driver.SetPortName("SIM", 0);
    link.driver.OpenPort(0);
    link.driver.SetBaudRate(9600, 0);
    link.driver.SetParity(2, 0);
    link.transactions.MarkConnected();
    link.transactions.SetNodeId(1);
  }

  // A parameter as the drive holds it.
  int32_t Held(const ParameterRow& row) {
    const auto reg = static_cast<uint16_t>(row.reg);
    if (row.width == ParameterWidth::Word16) return drive.Holding(reg);
    return JoinLong({.high = drive.Holding(reg), .low = drive.Holding(reg + 1)});
  }

  platform::VirtualClock clock;
  platform::FakeSerialSystem system{clock};
  platform::FakeLine& line = system.AddLine("SIM");
  sim::SimulatedDrive drive{clock, line};
  link::Link link{system, clock};
};

}  // namespace kv8::drive::testsupport
