#include "connection/Connection.h"

#include <string>

#include "connection/StartUp.h"
#include "connection/VariantSetup.h"
#include "drive/DriveReads.h"
#include "drive/ModelTable.h"
#include "drive/RegisterDecoders.h"
#include "drive/RegisterMap.h"
#include "forms/Conversion.h"
#include "forms/HandlerBinding.h"
#include "forms/UiEvent.h"
#include "link/LineSettingNames.h"

namespace kv8::connection {
namespace {

constexpr uint8_t kOneStopBit = 0;
constexpr uint8_t kTwoStopBits = 2;

const forms::HandlerBinding<Connection> kConnectionBindings[] = {
    {"Button1", forms::kClick, &Connection::Button1Click},
    {"Button3", forms::kClick, &Connection::Button3Click},
    {"ComboBox1", forms::kChange, &Connection::ComboBox1Change},
    {"ComboBox1", forms::kDropDown, &Connection::ComboBox1DropDown},
    {"Edit1", &Connection::Edit1KeyPress},
    {"CheckBox17", forms::kClick, &Connection::CheckBox17Click},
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
      .fastLinkBox = application.Get("CheckBox17"),    // "Collegamento veloce"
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
      .statusLine = application.Get("Label260"),       // empty until a connect
      .linkLostNote = application.Get("Label261"),     // "Collegamento perso"
      .linkLostBanner = application.Get("Label301"),
  };
}

Connection::Connection(forms::Application& application, link::Link& link, ConnectionState& state,
                       const language::Language& language)
    : application_(application),
      controls_(SerialPanelControls::Find(application)),
      link_(link),
      state_(state),
      language_(language) {
  forms::BindHandlers<Connection>(application, *this, kConnectionBindings);
}

void Connection::CheckBox17Click() {
  link_.pace.SetFast(controls_.fastLinkBox.Checked());
}

void Connection::ClearPcControl() {
  // Clearing a ticked box runs its click handler, which writes the cleared mode word.
  controls_.pcControlBox.SetChecked(false);
  link_.transactions.ClearModeBits(drive::mode::kPcControl);
}

void Connection::TakePanelSettings() {
  // Each value is taken as it converts: a conversion error ends the connect keeping those
  // taken before it.
  link_.transactions.SetNodeId(forms::StrToInt(controls_.nodeIdEdit.Text()));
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
  // Nothing of an earlier drive stays beside a drive that did not answer; the versions go with
  // the "." between them.
  for (forms::Control* label : {&controls_.hardwareVersion, &controls_.softwareMajor,
                                &controls_.softwareMinor, &controls_.modelDesignation}) {
    label->SetCaption("");
  }
  controls_.softwareMajor.SetVisible(false);
  controls_.softwareMinor.SetVisible(false);
}

drive::LineSetup Connection::LineSetupOfPanel() const {
  drive::LineSetup setup{.portName = controls_.portBox.Text(),
                         .baudRate = state_.baudRate,
                         .byteSize = static_cast<uint8_t>(state_.byteSize),
                         .parityCode = state_.parityCode,
                         .stopBitsCode = std::nullopt};
  if (state_.stopBits == 1) setup.stopBitsCode = kOneStopBit;
  if (state_.stopBits == 2) setup.stopBitsCode = kTwoStopBits;
  return setup;
}

void Connection::Button1Click() {
  link::PortDriver& driver = link_.driver;
  link::RegisterTransactions& transactions = link_.transactions;

  ClearPcControl();
  TakePanelSettings();

  driver.SelectPort(0);
  const int port = driver.CurrentPort();
  // Connecting again replaces whatever port was lost.
  driver.ForgetLoss(port);
  ShowLinkLost(false);

  const drive::LineOpening line = drive::OpenLine(driver, port, LineSetupOfPanel());
  if (line.opened == link::kCommOk) {
    controls_.connectButton.SetVisible(false);
    controls_.disconnectButton.SetVisible(true);
    controls_.masterSettings.SetEnabled(false);
  }
  if (!line.Good()) {
    if (line.opened != link::kCommOk) {
      ShowStatus({StatusOfOpenFailure(line.failure.reason), line.failure.holderPid});
    } else {
      ShowStatus({LinkStatus::SettingRefused, 0});
    }
    if (driver.Record(port)->open) driver.ClosePort(port);
    // No port, no drive: nothing of the previous one stays shown as connected.
    controls_.portLamp.SetColor(forms::Color::Red);
    controls_.nodeLamp.SetColor(forms::Color::Red);
    state_.NodePresent = 0;
    ClearIdentity();
    return;
  }

  transactions.MarkConnected();
  controls_.portLamp.SetColor(forms::Color::Green);

  const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(transactions);
  if (!identity.value) {
    MarkNodeAbsent();
    ClearIdentity();
    ShowStatus({LinkStatus::DriveSilent, 0});
    return;
  }
  ShowIdentifiedDrive(*identity.value, LinkStatus::Connected);
}

void Connection::ShowIdentifiedDrive(const drive::DriveIdentity& identity, LinkStatus outcome) {
  controls_.nodeLamp.SetColor(forms::Color::Green);
  controls_.hardwareVersion.SetVisible(true);
  controls_.softwareMajor.SetVisible(true);
  controls_.softwareMinor.SetVisible(true);

  const std::optional<drive::ModelRow> model = drive::FindModel(identity.modelCode);
  if (!model) {
    MarkNodeAbsent();
    ClearIdentity();
    ShowStatus({LinkStatus::DriveNotRecognised, identity.modelCode});
    return;
  }
  state_.ModelDesignation = std::string(model->designation);
  state_.DriveVariant = model->variant;
  controls_.operatingModel.SetCaption(state_.ModelDesignation);
  ApplyVariantSetup(application_, model->variant);

  controls_.hardwareVersion.SetCaption(std::to_string(identity.hardwareVersion));
  controls_.modelDesignation.SetCaption(state_.ModelDesignation);
  controls_.softwareMajor.SetCaption(std::to_string(identity.softwareMajor));
  controls_.softwareMinor.SetCaption(std::to_string(identity.softwareMinor));

  state_.NodePresent = 1;
  controls_.masterSettings.SetEnabled(false);
  ShowStatus({outcome, 0});

  if (ReadParameters) ReadParameters();
}

void Connection::IdentifyAgain() {
  link::RegisterTransactions& transactions = link_.transactions;
  const uint32_t identityWord = transactions.DriveIdentity();
  const uint32_t softwareWord = transactions.SoftwareVersion();
  const drive::Fetched<drive::DriveIdentity> identity = drive::ReadIdentity(transactions);
  if (!identity.value) {
    // Still away: the drive we knew stays the one expected, and its next answer is a return.
    transactions.RestoreIdentity(softwareWord, identityWord);
    transactions.MarkDriveAway();
    return;
  }
  // The variant follows from the model code.
  if (*identity.value != drive::DecodeIdentity(softwareWord, identityWord)) {
    // Another drive, or the same with new firmware: set up as a connect would.
    ShowIdentifiedDrive(*identity.value, LinkStatus::DriveChanged);
    return;
  }
  // A drive that restarted holds its stored parameters and has PC control off.
  if (ReadParameters) ReadParameters();
  if (controls_.pcControlBox.Checked()) transactions.WriteModeWord();
}

void Connection::Button3Click() {
  if (BeforeDisconnect) BeforeDisconnect();
  controls_.connectButton.SetVisible(true);
  controls_.disconnectButton.SetVisible(false);
  controls_.masterSettings.SetEnabled(true);

  ClearPcControl();

  link::PortDriver& driver = link_.driver;
  if (driver.CurrentRecord().open) driver.ClosePort(driver.CurrentPort());
  // A lost port is no longer wanted back.
  driver.ForgetLoss(driver.CurrentPort());
  ShowLinkLost(false);
  ShowStatus({LinkStatus::None, 0});

  controls_.nodeLamp.SetColor(forms::Color::Red);
  state_.NodePresent = 0;
  if (Disconnected) Disconnected();
}

void Connection::ComboBox1Change() {
  link::PortDriver& driver = link_.driver;
  // The port in use keeps its name until it is closed.
  if (driver.CurrentRecord().open) return;
  driver.SetPortName(controls_.portBox.Text(), driver.CurrentPort());
}

bool Connection::KeepLinkUp() {
  link::PortDriver& driver = link_.driver;
  const int port = driver.CurrentPort();
  const link::PortRecord& record = driver.CurrentRecord();
  if (record.lost == 0) return true;
  // One attempt per tick: a port that stays away costs one failed open, never a busy loop.
  // The port comes back under the name it was opened with, whatever the list shows now.
  drive::LineSetup setup = LineSetupOfPanel();
  setup.portName = record.name;
  if (drive::OpenLine(driver, port, setup).Good()) {
    ShowLinkLost(false);
    // Whatever answers on it now is identified before anything else is sent.
    link_.transactions.NoteLinkReturned();
    return true;
  }
  if (record.open != 0) driver.ClosePort(port);
  driver.MarkLost(port);
  ShowLinkLost(true);
  return false;
}

void Connection::ShowLinkLost(bool lost) {
  const bool shown = state_.status.status == LinkStatus::LinkLost;
  controls_.linkLostNote.SetVisible(lost);
  controls_.linkLostBanner.SetVisible(lost);
  if (lost == shown) return;
  if (lost) {
    statusBeforeLoss_ = state_.status;
    controls_.portLamp.SetColor(forms::Color::Red);
    controls_.nodeLamp.SetColor(forms::Color::Red);
    ShowStatus({LinkStatus::LinkLost, 0});
    return;
  }
  controls_.portLamp.SetColor(forms::Color::Green);
  controls_.nodeLamp.SetColor(state_.NodePresent != 0 ? forms::Color::Green : forms::Color::Red);
  ShowStatus(statusBeforeLoss_);
}

void Connection::ShowStatus(LinkStatusLine line) {
  state_.status = line;
  ShowStatus();
}

void Connection::ShowStatus() {
  controls_.statusLine.SetCaption(LinkStatusText(state_.status, language_.UiLanguage));
}

void Connection::ComboBox1DropDown() {
  // A port plugged in since start shows up; the text stays as chosen or typed.
  RefillPortList(controls_.portBox, link_.driver);
}

void Connection::Edit1KeyPress(char& key) {
  if (key != forms::kEnterKey) return;
  link_.transactions.SetNodeId(forms::StrToInt(controls_.nodeIdEdit.Text()));
}

}  // namespace kv8::connection
