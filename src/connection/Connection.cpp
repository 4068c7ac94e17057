#include "connection/Connection.h"

#include <string>

#include "connection/ModelTable.h"
#include "connection/VariantSetup.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/UiEvent.h"
#include "link/LineSettingNames.h"

namespace kv8::connection {
namespace {

constexpr uint8_t kOneStopBit = 0;
constexpr uint8_t kTwoStopBits = 2;

}  // namespace

void Connection::ClearPcControl() {
  // Clearing a ticked box runs its click handler, which writes the cleared mode word.
  application_.Get("CheckBox14").SetChecked(false);
  link_.transactions.ModeWord &= ~uint32_t{drive::mode::kPcControl};
}

void Connection::TakePanelSettings() {
  // Each value is taken as it converts: a conversion error ends the connect keeping those
  // taken before it.
  link_.transactions.NodeId = forms::StrToInt(application_.Get("Edit1").Text());
  state_.baudRate = forms::StrToInt(application_.Get("ComboBox3").Text());
  state_.byteSize = forms::StrToInt(application_.Get("ComboBox4").Text());
  const std::string& parity = application_.Get("ComboBox5").Text();
  if (const auto code = link::ParityCode(parity)) state_.parityCode = *code;
  state_.stopBits = forms::StrToInt(application_.Get("ComboBox6").Text());
}

void Connection::MarkNodeAbsent() {
  application_.Get("Shape13").SetColor(forms::Color::Green);
  application_.Get("Shape29").SetColor(forms::Color::Red);
  state_.NodePresent = 0;
  application_.Get("Label75").SetVisible(false);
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

  result |= driver.SetPortName(application_.Get("ComboBox1").Text(), port);

  const link::CommResult opened = driver.OpenPort(port);
  if (opened == 0) {
    application_.Get("Button1").SetVisible(false);
    application_.Get("Button3").SetVisible(true);
    application_.Get("GroupBox1").SetEnabled(false);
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
  application_.Get("Shape13").SetColor(forms::Color::Green);

  if (transactions.ReadIdentity() != 0) {
    MarkNodeAbsent();
    return;
  }
  application_.Get("Shape29").SetColor(forms::Color::Green);
  application_.Get("Label17").SetVisible(true);
  application_.Get("Label75").SetVisible(true);
  const uint32_t hardwareVersion = transactions.DriveIdentity & 0x000F;
  const int modelCode = static_cast<int>((transactions.DriveIdentity >> 8) & 0xFF);

  const std::optional<ModelRow> model = FindModel(modelCode);
  if (!model) {
    MarkNodeAbsent();
    return;
  }
  state_.ModelDesignation = std::string(model->designation);
  state_.DriveVariant = model->variant;
  application_.Get("Label101").SetCaption(state_.ModelDesignation);
  ApplyVariantSetup(application_, model->variant);

  application_.Get("Label17").SetCaption(std::to_string(hardwareVersion));
  application_.Get("Label76").SetCaption(state_.ModelDesignation);
  application_.Get("Label75").SetCaption(
      std::to_string((transactions.SoftwareVersion >> 8) & 0xFF));
  application_.Get("Label162").SetCaption(std::to_string(transactions.SoftwareVersion & 0xFF));

  state_.NodePresent = 1;
  application_.Get("GroupBox1").SetEnabled(false);

  if (ReadParameters) ReadParameters();
}

void Connection::Button3Click() {
  application_.Get("Button1").SetVisible(true);
  application_.Get("Button3").SetVisible(false);
  application_.Get("GroupBox1").SetEnabled(true);

  ClearPcControl();

  link::PortDriver& driver = link_.driver;
  if (driver.PortTable[driver.CurrentPort].open) driver.ClosePort(driver.CurrentPort);

  application_.Get("Shape29").SetColor(forms::Color::Red);
  state_.NodePresent = 0;
}

void Connection::ComboBox1Change() {
  link::PortDriver& driver = link_.driver;
  // The port in use keeps its name until it is closed.
  if (driver.PortTable[driver.CurrentPort].open) return;
  driver.SetPortName(application_.Get("ComboBox1").Text(), driver.CurrentPort);
}

void Connection::Edit1KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  link_.transactions.NodeId = forms::StrToInt(application_.Get("Edit1").Text());
}

}  // namespace kv8::connection
