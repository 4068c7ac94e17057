/*
 * Answers checks that ask for the tool's state by name: a fixed table pairs each defined name with
 * a reader that pulls that value out of a Tool, and Tool::State looks the name up in it. The
 * readers capture nothing and are handed the tool on each call, so one table serves every Tool
 * instance, and each read shows the state at the moment of asking. Every reader takes the tool as
 * const, so a lookup goes through const access only. Flags come back as 1 or 0 and counts as
 * int64_t, so each answer is either an integer or a string. Link words, port record, frame
 * counters, panel state and the language texts are all reached through this same table.
 */
#include <functional>
#include <string_view>

#include "ui/Tool.h"

namespace kv8::ui {
namespace {

// One row of the table: the name as checks spell it, and the function that reads that value from a
// tool.
struct StateRow {
  // Points at a string literal, so it stays valid for the whole run. It is compared exactly, case
  // included, so "controlword" matches no row.
  std::string_view name;
  // Every row builds this from a lambda without captures, and the tool arrives as an argument
  // rather than being captured. That is what lets the single static table be shared by separate
  // Tool objects. A reader must return something StateValue accepts. The rows turn booleans into 1
  // or 0. They cast the trend sample count to int64_t, because an unsigned size would be a
  // narrowing conversion, which the variant's converting constructor does not take.
  std::function<StateValue(const Tool&)> read;
};

// Each value by its defined name; rows are added as the panels that own the values arrive.
const StateRow kStateRows[] = {
    {"ControlWord", [](const Tool& t) -> StateValue { return t.link.transactions.ControlWord(); }},
    {"ModeWord", [](const Tool& t) -> StateValue { return t.link.transactions.ModeWord(); }},
    {"StatusWord", [](const Tool& t) -> StateValue { return t.link.transactions.StatusWord(); }},
    {"NodeId", [](const Tool& t) -> StateValue { return t.link.transactions.NodeId(); }},
    {"Connected", [](const Tool& t) -> StateValue { return t.link.transactions.Connected(); }},
    {"LinkBusy", [](const Tool& t) -> StateValue { return t.link.transactions.LinkBusy(); }},
    {"SoftwareVersion",
     [](const Tool& t) -> StateValue { return t.link.transactions.SoftwareVersion(); }},
    {"DriveIdentity",
     [](const Tool& t) -> StateValue { return t.link.transactions.DriveIdentity(); }},
    {"CurrentPort", [](const Tool& t) -> StateValue { return t.link.driver.CurrentPort(); }},
    {"PortName", [](const Tool& t) -> StateValue { return t.link.driver.Record(0)->name; }},
    {"PortOpen", [](const Tool& t) -> StateValue { return t.link.driver.Record(0)->open; }},
    {"LinkLost", [](const Tool& t) -> StateValue { return t.link.driver.Record(0)->lost; }},
    {"PortBaudRate",
     [](const Tool& t) -> StateValue { return t.link.driver.Record(0)->lineSettings.baudRate; }},
    {"PortParity",
     [](const Tool& t) -> StateValue { return t.link.driver.Record(0)->lineSettings.parity; }},
    {"Transmitted",
     [](const Tool& t) -> StateValue { return t.link.framing.Counters().transmitted; }},
    {"Received", [](const Tool& t) -> StateValue { return t.link.framing.Counters().received; }},
    {"Errors", [](const Tool& t) -> StateValue { return t.link.framing.Counters().errors; }},
    {"TrendWindowOpen",
     [](const Tool& t) -> StateValue { return t.trendWindow.WindowOpen() ? 1 : 0; }},
    {"TrendSamples",
     [](const Tool& t) -> StateValue { return static_cast<int64_t>(t.trendHistory.Size()); }},
    {"LogWindowOpen",
     [](const Tool& t) -> StateValue { return t.monitorState.LogWindowOpen ? 1 : 0; }},
    {"LogView", [](const Tool& t) -> StateValue { return t.monitorState.LogView ? 1 : 0; }},
    {"LogSaving", [](const Tool& t) -> StateValue { return t.monitorState.LogSaving ? 1 : 0; }},
    {"LogFileChosen",
     [](const Tool& t) -> StateValue { return t.monitorState.LogFileChosen ? 1 : 0; }},
    {"LogFilePath", [](const Tool& t) -> StateValue { return t.monitorState.LogFilePath; }},
    {"MsgLogWriteError",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgLogWriteError; }},
    {"NodePresent", [](const Tool& t) -> StateValue { return t.connectionState.NodePresent; }},
    {"ReservedAccess",
     [](const Tool& t) -> StateValue { return t.connectionState.ReservedAccess; }},
    {"ModelDesignation",
     [](const Tool& t) -> StateValue { return t.connectionState.ModelDesignation; }},
    {"DriveVariant", [](const Tool& t) -> StateValue { return t.connectionState.DriveVariant; }},
    {"BaudRate", [](const Tool& t) -> StateValue { return t.connectionState.baudRate; }},
    {"ByteSize", [](const Tool& t) -> StateValue { return t.connectionState.byteSize; }},
    {"ParityCode", [](const Tool& t) -> StateValue { return t.connectionState.parityCode; }},
    {"StopBits", [](const Tool& t) -> StateValue { return t.connectionState.stopBits; }},
    {"DriveTestMode",
     [](const Tool& t) -> StateValue { return t.pollState.DriveTestMode ? 1 : 0; }},
    {"FirmwareTransferActive",
     [](const Tool& t) -> StateValue { return t.pollState.FirmwareTransferActive ? 1 : 0; }},
    {"UpgradeCompleted",
     [](const Tool& t) -> StateValue { return t.pollState.UpgradeCompleted ? 1 : 0; }},
    {"FirmwareFileSelected",
     [](const Tool& t) -> StateValue { return t.firmwareState.FirmwareFileSelected ? 1 : 0; }},
    {"TransferFault", [](const Tool& t) -> StateValue { return t.firmwareState.TransferFault; }},
    {"ImageSize", [](const Tool& t) -> StateValue { return t.firmwareState.ImageSize; }},
    {"SentBytes", [](const Tool& t) -> StateValue { return t.firmwareState.SentBytes; }},
    {"LampCountdown", [](const Tool& t) -> StateValue { return t.pollState.LampCountdown; }},
    {"DutyCycleSetting",
     [](const Tool& t) -> StateValue { return t.encoderTestState.DutyCycleSetting; }},
    {"UiLanguage", [](const Tool& t) -> StateValue { return t.language.UiLanguage; }},
    {"MsgUpgradeAborted",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgUpgradeAborted; }},
    {"MsgCommunicationError",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgCommunicationError; }},
    {"MsgFileOpenError",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgFileOpenError; }},
    {"MsgFileOpened",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgFileOpened; }},
    {"MsgNoFileSelected",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgNoFileSelected; }},
    {"MsgComOpenError",
     [](const Tool& t) -> StateValue { return t.language.messages.MsgComOpenError; }},
    {"ActivePanel", [](const Tool& t) -> StateValue { return t.navigation.ActivePanel(); }},
    {"Target", [](const Tool& t) -> StateValue { return t.motionState.Target; }},
    {"StartRequest",
     [](const Tool& t) -> StateValue { return t.motionState.StartRequest ? 1 : 0; }},
    {"StepRunning", [](const Tool& t) -> StateValue { return t.motionState.StepRunning ? 1 : 0; }},
    {"MaxPositionError",
     [](const Tool& t) -> StateValue { return t.motionState.MaxPositionError; }},
    {"CurrentStep", [](const Tool& t) -> StateValue { return t.programState.CurrentStep; }},
    {"ProgramEnabled",
     [](const Tool& t) -> StateValue { return t.programState.ProgramEnabled ? 1 : 0; }},
    {"AnyStepEnabled",
     [](const Tool& t) -> StateValue { return t.programState.AnyStepEnabled ? 1 : 0; }},
    {"ContinuousCycle",
     [](const Tool& t) -> StateValue { return t.programState.ContinuousCycle ? 1 : 0; }},
    {"WaitCountdown", [](const Tool& t) -> StateValue { return t.programState.WaitCountdown; }},
    {"AlarmWord", [](const Tool& t) -> StateValue { return t.operatingState.block.AlarmWord; }},
    {"ActualPosition",
     [](const Tool& t) -> StateValue { return t.operatingState.block.ActualPosition; }},
    {"ActualSpeed", [](const Tool& t) -> StateValue { return t.operatingState.block.ActualSpeed; }},
    {"PositionError",
     [](const Tool& t) -> StateValue { return t.operatingState.block.PositionError; }},
    {"SupplyCurrent", [](const Tool& t) -> StateValue { return t.operatingState.SupplyCurrent; }},
    {"ParameterErrorWord",
     [](const Tool& t) -> StateValue { return t.parameterState.ParameterErrorWord; }},
    {"PaintedParameterErrorWord",
     [](const Tool& t) -> StateValue { return t.parameterState.PaintedParameterErrorWord; }},
    {"EditConfirmed",
     [](const Tool& t) -> StateValue { return t.parameterState.EditConfirmed ? 1 : 0; }},
};

}  // namespace

// Scans the rows in table order, and the first row whose name matches gives the answer. If a name
// were listed twice, only the earlier row would ever be read. For example, State("ActivePanel")
// reaches that row and returns the navigation's enabled panel name as a string, while
// State("Unknown") passes every row and yields no value.
std::optional<StateValue> Tool::State(std::string_view name) const {
  for (const StateRow& row : kStateRows) {
    // Only the matching row's reader runs, so each call makes exactly one read of the tool,
    // however many rows the table holds.
    if (row.name == name) return row.read(*this);
  }
  // An empty optional means the name is not defined. A check can tell this apart from a defined
  // value of 0 or an empty string.
  return std::nullopt;
}

}  // namespace kv8::ui
