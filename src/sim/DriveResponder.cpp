/*
 * Turns each frame cut from the line into an answer. A dead drive, or a frame sent at a format the
 * drive is not listening at, gets nothing. Otherwise the frame goes to the Modbus slave or to the
 * boot loader, as bootLoaderActive_ decides. A Modbus answer can switch the drive into the boot
 * loader, and the last boot record restarts the model and returns to Modbus. The fault injector
 * may then alter the reply or replace the acknowledgement, and each such event is reported through
 * the sink.
 */
#include "sim/DriveResponder.h"

#include <cstdio>

#include "sim/RtuSlave.h"

namespace kv8::sim {
namespace {

std::string VersionText(uint16_t version) {
  char text[16];
  // High byte, then low byte: 0x0105 reads "1.5".
  std::snprintf(text, sizeof text, "%u.%u", version >> 8, version & 0xFF);
  return text;
}

}  // namespace

void DriveResponder::EnterBootLoader() {
  bootLoaderActive_ = true;
  // The loader is reset on every entry, so an earlier session's records never count toward a new
  // update.
  bootLoader_.Reset();
}

void DriveResponder::PowerCycle() {
  // The boot loader is left before the model goes dark, so the drive comes back as the Modbus
  // slave.
  bootLoaderActive_ = false;
  model_.PowerCycle();
  Report("power cycle: silent for a second, then back as at power-on");
}

std::optional<Transmission> DriveResponder::OnFrame(const ReceivedFrame& frame,
                                                    const platform::LineSettings* sentWith) {
  if (model_.PoweredOff()) return std::nullopt;
  // A null `sentWith` skips the format check entirely.
  if (sentWith != nullptr && !ListeningAt().Understands(*sentWith)) return std::nullopt;
  return bootLoaderActive_ ? OnBootRecord(frame) : OnModbusFrame(frame);
}

std::optional<Transmission> DriveResponder::OnModbusFrame(const ReceivedFrame& frame) {
  if (frame.overflowed) return std::nullopt;
  std::optional<SlaveAnswer> answer = AnswerFrame(frame.bytes, node_, model_);
  if (!answer) return std::nullopt;
  // The switch happens before the reply goes out, so the reply to the entry write, if any, is
  // still sent and may still be faulted.
  if (answer->enterBootLoader) {
    EnterBootLoader();
    Report("boot loader entered (9600 8E1)");
  }
  // An empty reply returns before the injector is asked, so no fault rule is used up on it.
  if (answer->reply.empty()) return std::nullopt;
  if (const std::optional<Fault> fault = faults_.NextModbusFault()) {
    Report("fault: " + DescribeFault(*fault));
    return ApplyModbusFault(*fault, std::move(answer->reply));
  }
  return Transmission{platform::Duration{0}, std::move(answer->reply)};
}

std::optional<Transmission> DriveResponder::OnBootRecord(const ReceivedFrame& frame) {
  // An overflowed frame is never handed to the loader.
  const BootLoader::Verdict verdict =
      frame.overflowed ? BootLoader::Verdict{} : bootLoader_.Receive(frame.bytes);
  if (!verdict.wellFormed) {
    Report("boot record malformed (" + std::to_string(frame.bytes.size()) + " bytes), no answer");
    return std::nullopt;
  }
  if (verdict.last) {
    // If the records announced no version, the next minor version after the current software is
    // used. The last record is still acknowledged.
    const uint16_t version = bootLoader_.AnnouncedVersion().value_or(
        NextMinorVersion(model_.Identity().softwareVersion));
    bootLoaderActive_ = false;
    model_.Restart(version);
    Report("update complete after " + std::to_string(bootLoader_.RecordsAccepted()) +
           " records, software " + VersionText(version) + ", back to Modbus");
  }
  std::optional<uint8_t> ack = bootAck_;
  if (const std::optional<Fault> fault = faults_.NextAckFault()) {
    Report("fault: " + DescribeFault(*fault));
    // NoAck drops the acknowledgement. BadAck sends the parameter cut to one byte, or '#' when the
    // parameter is 0.
    ack = fault->kind == FaultKind::NoAck ? std::nullopt
                                          : std::optional<uint8_t>(static_cast<uint8_t>(
                                                fault->parameter == 0 ? '#' : fault->parameter));
  }
  if (!ack) return std::nullopt;
  return Transmission{platform::Duration{0}, {*ack}};
}

}  // namespace kv8::sim
