/*
 * Closes the port if it is open, then names and opens it, then applies the line settings, all
 * through `driver`. The port record is read before and after opening, because only the fresh
 * record tells whether the open succeeded and why it failed.
 */
#include "drive/LineOpening.h"

namespace kv8::drive {

LineOpening OpenLine(link::PortDriver& driver, int port, const LineSetup& setup) {
  LineOpening opening;
  const link::PortRecord* record = driver.Record(port);
  // A port that is still open is closed first, so the new name and settings apply to a freshly
  // opened port.
  if (record != nullptr && record->open != 0) driver.ClosePort(port);
  opening.opened = driver.SetPortName(setup.portName, port);
  // The naming and opening results are OR-ed into the single `opened` field, so `Good()` sees them
  // as one outcome.
  opening.opened |= driver.OpenPort(port);
  // The record is fetched again because the one read before the close and open no longer describes
  // the port.
  record = driver.Record(port);
  // When the open fails, `configured` keeps its default and no setting is sent. `failure` is
  // copied only when a record exists.
  if (record == nullptr || record->open == 0) {
    if (record != nullptr) opening.failure = record->openFailure;
    return opening;
  }
  opening.configured = driver.SetBaudRate(setup.baudRate, port);
  opening.configured |= driver.SetByteSize(setup.byteSize, port);
  opening.configured |= driver.SetParity(setup.parityCode, port);
  // Without a stop-bits code, the port's current setting is kept and no call is made.
  if (setup.stopBitsCode) opening.configured |= driver.SetStopBits(*setup.stopBitsCode, port);
  return opening;
}

}  // namespace kv8::drive
