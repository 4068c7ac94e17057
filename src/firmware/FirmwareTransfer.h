#pragma once

#include <cstdint>

#include "connection/ConnectionState.h"
#include "connection/PollCycle.h"
#include "firmware/FirmwareState.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"
#include "platform/Clock.h"

namespace kv8::firmware {

// The controls of the panel Upgrade_Firmware, and the two it borrows.
struct FirmwareControls {
  forms::Control& fileButton;      // "Seleziona file da trasferire"
  forms::Control& transferButton;  // "Trasferisci file"
  forms::Control& fileDialog;      // an existing .bin file
  forms::Control& chosenPath;      // after "File selezionato :"
  forms::Control& fileGroup;
  forms::Control& progressGroup;
  forms::Control& progressBar;  // 0 to 100
  forms::Control& percentage;   // before "%"
  forms::Control& recordsSent;  // "Record inviati: n di m"
  forms::Control& memo;
  forms::Control& completed;      // "Trasferimento completato con successo"
  forms::Control& restartNotice;  // "Chiudere e rilanciare il programma"
  forms::Control& okButton;       // "ok"
  forms::Control& logMemo;        // the log window's memo
  forms::Control& portBox;        // "COM" of the serial panel

  static FirmwareControls Find(forms::Application& application);
};

// Replaces the drive's firmware: reads a .bin image whole, reopens the line at the boot loader's
// settings, switches the drive into its boot loader with one Modbus write (when a drive answered
// at connect), then streams the image one record per tick, each acknowledged by '$' (on the fast
// link also one record per idle step of the tool loop between ticks). The image is checked before
// anything is sent, so a file the boot loader could not take never leaves the drive waiting in
// its boot loader. Binds its own handlers when built.
class FirmwareTransfer {
 public:
  FirmwareTransfer(forms::Application& application, link::Link& link, platform::Clock& clock,
                   connection::ConnectionState& connection, connection::PollState& poll,
                   const language::Language& language, FirmwareState& state,
                   uint32_t bootEntryWord);

  void Button4Click();  // "Seleziona file da trasferire"
  void Button5Click();  // "Trasferisci file"
  void Button6Click();  // "ok"
  void OpenDialog2CanClose(bool& canClose);
  // The tick's cycle while the panel is enabled; the poll cycle has done the handover before.
  void FirmwareCycle();
  // On the fast link, between ticks: the next record as soon as the line is free. Returns whether
  // it used the line.
  bool FirmwareIdleStep();
  // 0 when the port is open again at 9600 8E1, -1 when not.
  int ReopenPortForBoot();

  // True once a transfer has started: entering the panel again must not hide its progress or
  // its messages.
  bool TransferStarted() const { return state_.transferStarted; }

 private:
  // The start up to the boot entry; false after a failure, which it has reported.
  bool PrepareTransfer();
  bool LoadImage();
  bool EnterBootLoader();
  void SendRecord();
  void ShowProgress();
  void EndTransfer();

  FirmwareControls controls_;
  forms::Application& application_;
  link::Link& link_;
  platform::Clock& clock_;
  connection::ConnectionState& connection_;
  connection::PollState& poll_;
  const language::Language& language_;
  FirmwareState& state_;
  const uint32_t bootEntryWord_;
};

}  // namespace kv8::firmware
