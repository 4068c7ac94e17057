/*
 * Turns a drive's identity and its status block into fields of a JsonLine, always in the same key
 * order, so that scripts reading kv8ctl's JSON find each event with the same shape.
 */
#include "tools/DriveJson.h"

#include "drive/ModelTable.h"

namespace kv8::tools {

// Both parts are printed as plain decimal numbers: major 2 and minor 10 give "2.10", and minor 5
// after major 1 gives "1.5".
std::string SoftwareText(const drive::DriveIdentity& identity) {
  return std::to_string(identity.softwareMajor) + "." + std::to_string(identity.softwareMinor);
}

JsonLine& AddIdentity(JsonLine& line, const drive::DriveIdentity& identity) {
  // The braces pick Add's int overload, and list initialisation refuses at compile time any field
  // that would narrow.
  line.Add("modelCode", int{identity.modelCode});
  // Model and variant are added only when the model table knows the code; an unknown code leaves
  // both keys out.
  if (const auto model = drive::FindModel(identity.modelCode)) {
    line.Add("model", model->designation).Add("variant", model->variant);
  }
  return line.Add("hardware", int{identity.hardwareVersion})
      .Add("software", SoftwareText(identity));
}

JsonLine& AddStatusBlock(JsonLine& line, const drive::StatusBlock& block) {
  const drive::OperatingBlock& v = block.values;
  // The status and parameter error words come from the block itself and the rest from its
  // operating values, each passed unconverted.
  return line.Add("statusWord", int{block.StatusWord})
      .Add("alarmWord", int{v.AlarmWord})
      .Add("parameterErrorWord", block.ParameterErrorWord)
      .Add("actualPosition", v.ActualPosition)
      .Add("actualSpeed", int{v.ActualSpeed})
      .Add("positionError", v.PositionError)
      .Add("electronicsTemperature", int{v.ElectronicsTemperature})
      .Add("motorTemperature", int{v.MotorTemperature})
      .Add("motorVoltageMv", int{v.MotorVoltage})
      .Add("motorCurrentMa", int{v.MotorCurrent})
      .Add("hallState", int{v.HallState})
      .Add("pwmDuty", int{v.PwmDuty})
      .Add("baudRateSwitch", int{v.BaudRateSwitch})
      .Add("nodeIdSwitch", int{v.NodeIdSwitch});
}

}  // namespace kv8::tools
