#include "ui/Tool.h"

#include <string_view>

#include "connection/StartUp.h"
#include "drive/RegisterMap.h"
#include "ui/Language.h"
#include "ui/Windows.h"

namespace kv8::ui {

Tool::Tool(ToolPlatform toolPlatform, ToolSettings toolSettings)
    : platform(toolPlatform),
      settings(std::move(toolSettings)),
      link(platform.serial, platform.clock),
      connection(application, link, connectionState),
      pollCycle(application, link, connectionState, pollState),
      navigation(application, link, connectionState, pollState),
      parameterSet(application, link, platform.clock, parameterState),
      program(application, link, motionState),
      motionCommands(application, link, motionState, parameterSet),
      operatingMode(application, link, pollState, language, {parameterSet, parameterState, program},
                    operatingState, motionState),
      loop(application, platform.clock) {
  DeclareWindows(application);
  BindHandlers();
  parameterSet.Bind();
  connection.ReadParameters = [this] { parameterSet.ReadParameters(); };
  link.transactions.UpdateParameterMirror = [this](int32_t reg, int32_t value) {
    parameterSet.UpdateParameterMirror(reg, value);
  };
  pollCycle.cycles.ParametersCycle = [this] { parameterSet.ParametersCycle(); };
  motionCommands.Bind();
  operatingMode.Bind();
  pollCycle.cycles.OperatingModeCycle = [this] { operatingMode.OperatingModeCycle(); };
}

void Tool::Start() {
  application.RunGuarded([this] { FormCreate(); });
  // The timer's first tick comes one interval after the creation handler has finished.
  loop.RestartTimer();
}

void Tool::BindHandlers() {
  auto onClick = [this](std::string_view name, auto handler) {
    application.Get(name).handlers.onClick = handler;
  };
  onClick("Button1", [this] { connection.Button1Click(); });
  onClick("Button3", [this] { connection.Button3Click(); });
  onClick("SpeedButton10", [this] { pollCycle.SpeedButton10Click(); });
  onClick("Image22", [this] { SetLanguage(kItalian); });
  onClick("Image23", [this] { SetLanguage(kEnglish); });
  application.Get("ComboBox1").handlers.onChange = [this] { connection.ComboBox1Change(); };
  application.Get("Edit1").handlers.onKeyPress = [this](char& key) {
    connection.Edit1KeyPress(key);
  };

  struct HeaderBinding {
    std::string_view header;
    void (Navigation::*expand)();
  };
  const HeaderBinding headers[] = {
      {"CategoryPanel1", &Navigation::CategoryPanel1Expand},
      {"CategoryPanel2", &Navigation::CategoryPanel2Expand},
      {"CategoryPanel3", &Navigation::CategoryPanel3Expand},
      {"CategoryPanel4", &Navigation::CategoryPanel4Expand},
      {"CategoryPanel5", &Navigation::CategoryPanel5Expand},
      {"CategoryPanel6", &Navigation::CategoryPanel6Expand},
  };
  for (const HeaderBinding& binding : headers) {
    application.Get(binding.header).handlers.onExpand = [this, expand = binding.expand] {
      (navigation.*expand)();
    };
  }
  application.Get("Form2").handlers.onClose = [this] { navigation.Form2Close(); };

  loop.SetTickHandler([this] { pollCycle.Timer_200msTimer(); });
}

void Tool::SetLanguage(int32_t value) {
  ui::SetLanguage(application.MainForm(), language, value);
}

void Tool::FormCreate() {
  for (std::string_view panel : kWorkPanels) {
    application.Get(panel).SetEnabled(panel == kWorkPanels[0]);
  }
  for (std::string_view panel : kWorkPanels) {
    application.Get(panel).SetVisible(panel == kWorkPanels[0]);
  }
  forms::Control& progress = application.Get("ProgressBar2");
  progress.SetRange(0, 100);
  progress.SetPosition(0);
  application.Get("Label67").SetCaption("???????");
  application.Get("Label68").SetCaption("???????");
  connection::FillPortList(application.Get("ComboBox1"), link.driver);
  application.Get("GroupBox4").SetVisible(true);
  link.transactions.ControlWord |= drive::control::kStopReleased;
  for (std::string_view marker : {"Label79", "Label82", "Label83", "Label98"}) {
    application.Get(marker).SetVisible(false);
  }
  application.Get("GroupBox1").SetVisible(true);
  SetLanguage(kItalian);
  application.Get("Button1").SetVisible(true);
  application.Get("Button3").SetVisible(false);
  connectionState.ReservedAccess =
      connection::ComputeReservedAccess(platform.host, settings.ReservedComputerPrefix);
  if (connectionState.ReservedAccess == 0) application.Get("GroupBox25").SetVisible(false);
}

}  // namespace kv8::ui
