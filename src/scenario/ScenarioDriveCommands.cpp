// `drive …` (the simulated drive) and `port …` (the serial port the tool opens).
#include <algorithm>
#include <iterator>

#include "scenario/ScenarioExecution.h"
#include "sim/DriveModel.h"
#include "sim/FaultInjector.h"
#include "sim/TestModeBlock.h"

namespace kv8::scenario {
namespace {

// What follows `drive WHAT`.
using DriveSetting = void (*)(ScenarioWorld& world, const Args& rest);

// Reads the number at `index` among the words after the setting name; if it is absent, the line
// fails as "missing value".
int64_t Value(const Args& rest, size_t index) {
  return Number(Arg(rest, index, "value"));
}

void DrivePort(ScenarioWorld& world, const Args& rest) {
  // The port name is taken as written, quoted or not, and the world moves the drive to it.
  world.MoveDriveTo(Arg(rest, 0, "port name").text);
}

void DriveNode(ScenarioWorld& world, const Args& rest) {
  world.Drive().SetNode(static_cast<uint8_t>(Value(rest, 0)));
}

void DriveModelCode(ScenarioWorld& world, const Args& rest) {
  world.Drive().SetModelCode(static_cast<uint8_t>(Value(rest, 0)));
}

void DriveHardware(ScenarioWorld& world, const Args& rest) {
  world.Drive().SetHardwareVersion(static_cast<uint8_t>(Value(rest, 0)));
}

void DriveSoftware(ScenarioWorld& world, const Args& rest) {
  world.Drive().SetSoftwareVersion(static_cast<uint16_t>(Value(rest, 0)));
}

void DriveHolding(ScenarioWorld& world, const Args& rest) {
  // Two numbers, passed to SetHolding in the order written.
  world.Drive().SetHolding(static_cast<uint16_t>(Value(rest, 0)),
                           static_cast<uint16_t>(Value(rest, 1)));
}

void DriveInput(ScenarioWorld& world, const Args& rest) {
  world.Drive().SetInput(static_cast<uint16_t>(Value(rest, 0)),
                         static_cast<uint16_t>(Value(rest, 1)));
}

// "input" or "holding", the register space a pin names.
bool PinsInput(const Args& rest) {
  const std::string& space = Arg(rest, 0, "input or holding").text;
  // Checked before either space is used, so a misspelt space fails instead of falling through to
  // holding.
  if (space != "input" && space != "holding") Fail("expected input or holding, got " + space);
  return space == "input";
}

void DrivePin(ScenarioWorld& world, const Args& rest) {
  const bool input = PinsInput(rest);
  const auto address = static_cast<uint16_t>(Value(rest, 1));
  const auto pinned = static_cast<uint16_t>(Value(rest, 2));
  // `drive pin input 5 100` pins input register 5 at 100, and `drive unpin input 5` releases it.
  input ? world.Drive().PinInput(address, pinned) : world.Drive().PinHolding(address, pinned);
}

void DriveUnpin(ScenarioWorld& world, const Args& rest) {
  const bool input = PinsInput(rest);
  const auto address = static_cast<uint16_t>(Value(rest, 1));
  input ? world.Drive().UnpinInput(address) : world.Drive().UnpinHolding(address);
}

void DriveFault(ScenarioWorld& world, const Args& rest) {
  const std::string& kind = Arg(rest, 0, "fault kind").text;
  // `none` clears every fault and ignores any words after it.
  if (kind == "none") {
    world.Drive().ClearFaults();
    return;
  }
  const std::optional<sim::FaultKind> faultKind = sim::FaultKindFromName(kind);
  if (!faultKind) Fail("unknown fault " + kind);
  sim::Fault fault{*faultKind, 0};
  std::optional<uint32_t> count;
  bool hasParameter = false;
  // Words after the kind are read in any order. `count N` gives the count handed to SetFault; any
  // other word is the fault's parameter, and a later one replaces an earlier one. Without `count`
  // the count stays empty.
  for (size_t i = 1; i < rest.size(); ++i) {
    if (rest[i].text == "count") {
      count = static_cast<uint32_t>(Number(Arg(rest, ++i, "count")));
    } else {
      fault.parameter = static_cast<uint32_t>(Number(rest[i]));
      hasParameter = true;
    }
  }
  // Without its figure a delay of 0 or a default code would pass for the fault the line means.
  if (*faultKind == sim::FaultKind::Exception && !hasParameter) Fail("missing exception code");
  if (*faultKind == sim::FaultKind::Delay && !hasParameter) Fail("missing delay in ms");
  world.Drive().SetFault(fault, count);
}

void DriveBoot(ScenarioWorld& world, const Args& rest) {
  sim::SimulatedDrive& drive = world.Drive();
  const Token& mode = Arg(rest, 0, "on, off or ack");
  if (mode.text == "ack") {
    const Token& ack = Arg(rest, 1, "acknowledgement");
    // Only a bare none clears the acknowledgement. A quoted "none" is four characters and fails,
    // while any single character, quoted or bare, sets that byte.
    if (!ack.quoted && ack.text == "none") {
      drive.SetBootAck(std::nullopt);
    } else if (ack.text.size() == 1) {
      drive.SetBootAck(static_cast<uint8_t>(ack.text[0]));
    } else {
      Fail("the acknowledgement is one character or none");
    }
  } else if (OnOff(mode)) {
    drive.EnterBootLoader();
  } else {
    drive.LeaveBootLoader();
  }
}

// Encoder sensor K (1 to 24) of the test mode: `fault` fails it, `glitch` makes it misread now
// and then, `ok` makes it answer again; an error bit it left stays until a test error reset.
void DriveSensor(ScenarioWorld& world, const Args& rest) {
  const int64_t sensor = Value(rest, 0);
  // The range check runs before the state word is read, so `drive sensor 30 foo` fails on the
  // sensor number.
  if (sensor < 1 || sensor > sim::TestModeBlock::kSensorCount) Fail("a sensor is 1 to 24");
  const std::string& state = Arg(rest, 1, "fault, glitch or ok").text;
  if (state != "fault" && state != "glitch" && state != "ok") {
    Fail("expected fault, glitch or ok, got " + state);
  }
  sim::DriveModel& model = world.Drive().Model();
  // Both flags are set every time, so each state clears the other: `ok` clears both, and `glitch`
  // after `fault` removes the fault.
  model.SetSensorFault(static_cast<int>(sensor), state == "fault");
  model.SetSensorGlitch(static_cast<int>(sensor), state == "glitch");
}

// A power cycle: a second of silence, then the drive as at power-on; the port stays.
void DriveRestart(ScenarioWorld& world, const Args& /*rest*/) {
  world.Drive().PowerCycle();
}

struct DriveSettingRow {
  std::string_view word;
  DriveSetting apply;
};
// Drive searches this table linearly by word; a new `drive` setting needs a row here and a
// function of DriveSetting's shape.
constexpr DriveSettingRow kDriveSettings[] = {
    {"port", &DrivePort},       {"node", &DriveNode},   {"model", &DriveModelCode},
    {"hw", &DriveHardware},     {"sw", &DriveSoftware}, {"holding", &DriveHolding},
    {"input", &DriveInput},     {"pin", &DrivePin},     {"unpin", &DriveUnpin},
    {"fault", &DriveFault},     {"boot", &DriveBoot},   {"sensor", &DriveSensor},
    {"restart", &DriveRestart},
};

struct LineSettingRow {
  std::string_view word;
  platform::FakeLine::Setting setting;
};
// The words `port refuse` accepts, each naming the FakeLine setting the line is to refuse.
constexpr LineSettingRow kLineSettings[] = {
    {"baud", platform::FakeLine::Setting::BaudRate},
    {"bytesize", platform::FakeLine::Setting::ByteSize},
    {"parity", platform::FakeLine::Setting::Parity},
    {"stopbits", platform::FakeLine::Setting::StopBits},
};

}  // namespace

void ScenarioExecution::Drive(const Args& args) {
  const std::string& what = Arg(args, 0, "drive setting").text;
  const auto row = std::ranges::find(kDriveSettings, what, &DriveSettingRow::word);
  if (row == std::end(kDriveSettings)) Fail("unknown drive setting " + what);
  // The setting function gets only the words after the setting name, so its index 0 is its own
  // first argument.
  row->apply(world_, Args(args.begin() + 1, args.end()));
}

void ScenarioExecution::Port(const Args& args) {
  const std::string& what = Arg(args, 0, "refuse, unplug or replug").text;
  if (what == "unplug" || what == "replug") {
    what == "unplug" ? world_.DriveLine().Unplug() : world_.DriveLine().Replug();
    return;
  }
  // Unplug and replug have already returned, so only refuse is left to handle.
  if (what != "refuse") Fail("expected port refuse SETTING, port unplug or port replug");
  const std::string& setting = Arg(args, 1, "setting").text;
  const auto row = std::ranges::find(kLineSettings, setting, &LineSettingRow::word);
  if (row == std::end(kLineSettings)) Fail("unknown line setting " + setting);
  // This command only ever passes true.
  world_.DriveLine().RefuseSetting(row->setting, true);
}

}  // namespace kv8::scenario
