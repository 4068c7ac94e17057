#include "connection/Connection.h"

#include <string>

#include "connection/ModelTable.h"
#include "connection/VariantSetup.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"
#include "link/LineSettingNames.h"

namespace kv8::connection {
namespace {

constexpr uint8_t kOneStopBit = 0;
constexpr uint8_t kTwoStopBits = 2;

const forms::HandlerBinding<Connection> kBindings[] = {
    {"Button1", forms::kClick, &Connection::Button1Click},
    {"Button3", forms::kClick, &Connection::Button3Click},
    {"ComboBox1", forms::kChange, &Connection::ComboBox1Change},
    {"Edit1", &Connection::Edit1KeyPress},
};

}  // namespace

SerialPanelControls SerialPanelControls::Find(forms::Application& application) {
  return {
      .portBox = application.Get("ComboBox1"),         // "COM"
      .baudRateBox = application.Get("ComboBox3"),     // "Baud Rate"
      .byteSizeBox = application.Get("ComboBox4"),     // "Byte Size"
      .parityBox = application.Get("ComboBox5"),       // "Parity"
      .stopBitsBox = application.Get("ComboBox6"),     // "Stop bits"
      .masterSettings = application.Get("GroupBox1"),  // "Impostazioni master"
      .portLamp = application.Get("Shape13"),          // beside the port settings
      .nodeIdEdit = application.Get("Edit1"),          // "Node Id"
      .nodeLamp = application.Get("Shape29"),          // beside the slave settings
      .hardwareVersion = application.Get("Label17"),   // after "Versione hw :"
      .softwareMajor = application.Get("Label75"),     // after "Versione sw  :"
      .softwareMinor = application.Get("Label162"),    // after the "."
      .modelDesignation = application.Get("Label76"),  // after "Modello :"
      .connectButton = application.Get("Button1"),     // "Connetti"
      .disconnectButton = application.Get("Button3"),  // "Disconnetti"
      .operatingModel = application.Get("Label101"),   // "KV8 -MB"
      .pcControlBox = application.Get("CheckBox14"),   // "Controllo da PC"
  };
}

Connection::Connection(forms::Application& application, link::Link& link, ConnectionState& state)
    : application_(application),
      controls_(SerialPanelControls::Find(application)),
      link_(link),
      state_(state) {
  forms::BindHandlers<Connection>(application, *this, kBindings);
}

void Connection::ClearPcControl() {
  // Clearing a ticked box runs its click handler, which writes the cleared mode word.
  controls_.pcControlBox.SetChecked(false);
  link_.transactions.ModeWord &= ~uint32_t{drive::mode::kPcControl};
}

void Connection::TakePanelSettings() {
  // Each value is taken as it converts: a conversion error ends the connect keeping those
  // taken before it.
  link_.transactions.NodeId = forms::StrToInt(controls_.nodeIdEdit.Text());
  state_.baudRate = forms::StrToInt(controls_.baudRateBox.Text());
  state_.byteSize = forms::StrToInt(controls_.byteSizeBox.Text());
  if (const auto code = link::ParityCode(controls_.parityBox.Text())) state_.parityCode = *code;
  state_.stopBits = forms::StrToInt(controls_.stopBitsBox.Text());
}

void Connection::MarkNodeAbsent() {
  controls_.portLamp.SetColor(forms::Color::Green);
  controls_.nodeLamp.SetColor(forms::Color::Red);
  state_.NodePresent = 0;
  controls_.softwareMajor.SetVisible(false);
}

void Connection::ClearIdentity() {
  // Nothing of an earlier drive stays beside a drive that did not answer.
  for (forms::Control* label : {&controls_.hardwareVersion, &controls_.softwareMajor,
                                &controls_.softwareMinor, &controls_.modelDesignation}) {
    label->SetCaption("");
  }
}

void Connection::Button1Click() {
  link::PortDriver& driver = link_.driver;
  link::RegisterTransactions& transactions = link_.transactions;

  ClearPcControl();
  TakePanelSettings();

  driver.CurrentPort = 0;
  const int port = driver.CurrentPort;
  if (driver.PortTable[port].open) driver.ClosePort(port);
  link::CommResult result = 0;

  result |= driver.SetPortName(controls_.portBox.Text(), port);

  const link::CommResult opened = driver.OpenPort(port);
  if (opened == 0) {
    controls_.connectButton.SetVisible(false);
    controls_.disconnectButton.SetVisible(true);
    controls_.masterSettings.SetEnabled(false);
  } else {
    result |= opened;
  }

  if (driver.PortTable[port].open) {
    result |= driver.SetBaudRate(state_.baudRate, port);
    result |= driver.SetByteSize(static_cast<uint8_t>(state_.byteSize), port);
    result |= driver.SetParity(state_.parityCode, port);
    if (state_.stopBits == 1) result |= driver.SetStopBits(kOneStopBit, port);
    if (state_.stopBits == 2) result |= driver.SetStopBits(kTwoStopBits, port);
  }

  if (result != 0) {
    if (driver.PortTable[port].open) driver.ClosePort(port);
    return;
  }

  transactions.Connected = 1;
  controls_.portLamp.SetColor(forms::Color::Green);

  if (transactions.ReadIdentity() != 0) {
    MarkNodeAbsent();
    ClearIdentity();
    return;
  }
  controls_.nodeLamp.SetColor(forms::Color::Green);
  controls_.hardwareVersion.SetVisible(true);
  controls_.softwareMajor.SetVisible(true);
  const uint32_t hardwareVersion = transactions.DriveIdentity & 0x000F;
  const int modelCode = static_cast<int>((transactions.DriveIdentity >> 8) & 0xFF);

  const std::optional<ModelRow> model = FindModel(modelCode);
  if (!model) {
    MarkNodeAbsent();
    return;
  }
  state_.ModelDesignation = std::string(model->designation);
  state_.DriveVariant = model->variant;
  controls_.operatingModel.SetCaption(state_.ModelDesignation);
  ApplyVariantSetup(application_, model->variant);

  controls_.hardwareVersion.SetCaption(std::to_string(hardwareVersion));
  controls_.modelDesignation.SetCaption(state_.ModelDesignation);
  controls_.softwareMajor.SetCaption(std::to_string((transactions.SoftwareVersion >> 8) & 0xFF));
  controls_.softwareMinor.SetCaption(std::to_string(transactions.SoftwareVersion & 0xFF));

  state_.NodePresent = 1;
  controls_.masterSettings.SetEnabled(false);

  if (ReadParameters) ReadParameters();
}

void Connection::Button3Click() {
  controls_.connectButton.SetVisible(true);
  controls_.disconnectButton.SetVisible(false);
  controls_.masterSettings.SetEnabled(true);

  ClearPcControl();

  link::PortDriver& driver = link_.driver;
  if (driver.PortTable[driver.CurrentPort].open) driver.ClosePort(driver.CurrentPort);

  controls_.nodeLamp.SetColor(forms::Color::Red);
  state_.NodePresent = 0;
  if (Disconnected) Disconnected();
}

void Connection::ComboBox1Change() {
  link::PortDriver& driver = link_.driver;
  // The port in use keeps its name until it is closed.
  if (driver.PortTable[driver.CurrentPort].open) return;
  driver.SetPortName(controls_.portBox.Text(), driver.CurrentPort);
}

void Connection::Edit1KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  link_.transactions.NodeId = forms::StrToInt(controls_.nodeIdEdit.Text());
}

}  // namespace kv8::connection
