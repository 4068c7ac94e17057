#include "firmware/FirmwareTransfer.h"

#include <algorithm>
#include <string>

#include "drive/BootLoader.h"
#include "drive/FirmwareImage.h"
#include "drive/FirmwareLoad.h"
#include "firmware/ProgressText.h"
#include "forms/HandlerBinding.h"

namespace kv8::firmware {
namespace {

using drive::ImageCheck;
using drive::ImageVerdict;
using forms::kClick;
using language::LanguageMessages;

const forms::HandlerBinding<FirmwareTransfer> kFirmwareTransferBindings[] = {
    {"Button4", kClick, &FirmwareTransfer::Button4Click},
    {"Button5", kClick, &FirmwareTransfer::Button5Click},
    {"Button6", kClick, &FirmwareTransfer::Button6Click},
    {"OpenDialog2", &FirmwareTransfer::OpenDialog2CanClose},
};

constexpr int32_t kBootStopBits = 1;  // as the serial panel stores it

struct VerdictMessage {
  ImageVerdict verdict;
  std::string LanguageMessages::*message;
};
constexpr VerdictMessage kRefusals[] = {
    {ImageVerdict::Empty, &LanguageMessages::MsgImageEmpty},
    {ImageVerdict::TooLarge, &LanguageMessages::MsgImageTooLarge},
    {ImageVerdict::RecordPastEnd, &LanguageMessages::MsgImageRecordPastEnd},
    {ImageVerdict::NoLastRecord, &LanguageMessages::MsgImageNoLastRecord},
};

}  // namespace

FirmwareControls FirmwareControls::Find(forms::Application& application) {
  return {
      .fileButton = application.Get("Button4"),      // "Seleziona file da trasferire"
      .transferButton = application.Get("Button5"),  // "Trasferisci file"
      .fileDialog = application.Get("OpenDialog2"),
      .chosenPath = application.Get("Label166"),
      .fileGroup = application.Get("GroupBox23"),
      .progressGroup = application.Get("GroupBox22"),
      .progressBar = application.Get("ProgressBar2"),
      .percentage = application.Get("Label174"),
      .recordsSent = application.Get("Label270"),
      .memo = application.Get("Memo1"),
      .completed = application.Get("Label175"),      // "Trasferimento completato con successo"
      .restartNotice = application.Get("Label182"),  // "Chiudere e rilanciare il programma"
      .okButton = application.Get("Button6"),        // "ok"
      .logMemo = application.Get("Form2.Memo1"),
      .portBox = application.Get("ComboBox1"),  // "COM"
  };
}

FirmwareTransfer::FirmwareTransfer(forms::Application& application, link::Link& link,
                                   platform::Clock& clock, connection::ConnectionState& connection,
                                   connection::PollState& poll, const language::Language& language,
                                   FirmwareState& state, uint32_t bootEntryWord)
    : controls_(FirmwareControls::Find(application)),
      application_(application),
      link_(link),
      clock_(clock),
      connection_(connection),
      poll_(poll),
      language_(language),
      state_(state),
      bootEntryWord_(bootEntryWord) {
  forms::BindHandlers<FirmwareTransfer>(application, *this, kFirmwareTransferBindings);
}

void FirmwareTransfer::Button4Click() {
  controls_.fileDialog.Execute();
}

void FirmwareTransfer::OpenDialog2CanClose(bool& /*canClose*/) {
  // Kept whole and as the system gave it: a backslash is a character of a file name here, and a
  // shortened path would name another file.
  state_.path = controls_.fileDialog.FileName();
  state_.FirmwareFileSelected = true;
  controls_.chosenPath.SetCaption(state_.path);
  controls_.chosenPath.SetVisible(true);
}

void FirmwareTransfer::Button5Click() {
  // One transfer per run: its buttons are gone once it started.
  if (poll_.FirmwareTransferActive || poll_.UpgradeCompleted) return;
  state_.TransferFault = 0;
  if (!PrepareTransfer()) {
    state_.TransferFault = 1;
    return;
  }
  state_.cursor = 0;
  state_.SentBytes = 0;
  state_.recordsSent = 0;
  state_.transferStarted = true;
  poll_.FirmwareTransferActive = true;
  controls_.fileButton.SetVisible(false);
  controls_.transferButton.SetVisible(false);
  ShowProgress();
  controls_.progressGroup.SetVisible(true);
}

bool FirmwareTransfer::PrepareTransfer() {
  const LanguageMessages& messages = language_.messages;
  // Each step runs only when those before it succeeded: above all, the drive is never switched
  // into its boot loader for a transfer that cannot start.
  if (!state_.FirmwareFileSelected) {
    controls_.memo.AddLine(messages.MsgNoFileSelected);
    return false;
  }
  if (!LoadImage()) return false;
  if (ReopenPortForBoot() != 0) {
    controls_.memo.AddLine(messages.MsgComOpenError);
    return false;
  }
  if (!EnterBootLoader()) {
    controls_.memo.AddLine(messages.MsgCommunicationError);
    return false;
  }
  return true;
}

bool FirmwareTransfer::LoadImage() {
  const LanguageMessages& messages = language_.messages;
  drive::LoadedImage image = drive::LoadFirmwareImage(state_.path);
  if (!image.opened) {
    controls_.memo.AddLine(messages.MsgFileOpenError);
    return false;
  }
  controls_.logMemo.AddLine(messages.MsgFileOpened);
  link_.framing.RestartFrameCounts();

  if (image.unreadable) {
    controls_.memo.AddLine(messages.MsgFileOpenError);
    return false;
  }
  const ImageCheck& check = image.check;
  if (check.verdict != ImageVerdict::Accepted) {
    const auto refusal = std::ranges::find(kRefusals, check.verdict, &VerdictMessage::verdict);
    controls_.memo.AddLine(messages.*(refusal->message));
    return false;
  }
  state_.FirmwareImage = std::move(image.bytes);
  state_.ImageSize = static_cast<int32_t>(state_.FirmwareImage.size());
  state_.transferBytes = static_cast<int32_t>(check.transferBytes);
  state_.recordsTotal = check.records;
  return true;
}

int FirmwareTransfer::ReopenPortForBoot() {
  // The stored settings change too, so that a lost port comes back at the boot loader's line,
  // never at the settings of the connect.
  connection_.baudRate = drive::kBootBaudRate;
  connection_.byteSize = drive::kBootByteSize;
  connection_.parityCode = drive::kBootParity;
  connection_.stopBits = kBootStopBits;

  link_.driver.SelectPort(0);
  return drive::OpenBootLine(link_.driver, controls_.portBox.Text()).Good() ? 0 : -1;
}

bool FirmwareTransfer::EnterBootLoader() {
  // Without a drive that answered at connect there is nobody to switch: it may already wait in
  // its boot loader.
  if (connection_.NodePresent == 0) return true;
  return drive::RequestBootLoader(link_.transactions, bootEntryWord_) == link::kCommOk;
}

void FirmwareTransfer::FirmwareCycle() {
  if (state_.TransferFault != 0 && poll_.FirmwareTransferActive) {
    // A record failed on an earlier tick: there is no retry.
    poll_.FirmwareTransferActive = false;
    controls_.progressGroup.SetVisible(false);
    controls_.fileGroup.SetVisible(false);
    controls_.memo.AddLine(language_.messages.MsgUpgradeAborted);
    controls_.restartNotice.SetVisible(true);
    return;
  }
  if (!poll_.FirmwareTransferActive) return;
  SendRecord();
}

bool FirmwareTransfer::FirmwareIdleStep() {
  // A failed record is left to the next tick, which aborts the transfer exactly as it does
  // without the fast link. A record does not wait for a gap before the tick: nothing else uses
  // the line on this panel, and the tick's own cycle would send that same record.
  if (!link_.pace.Fast() || !poll_.FirmwareTransferActive || state_.TransferFault != 0) {
    return false;
  }
  SendRecord();
  return true;
}

void FirmwareTransfer::SendRecord() {
  const std::span<const uint8_t> image(state_.FirmwareImage);
  const size_t offset = state_.cursor;
  // The start checked the image, so the cursor always stands on a whole record up to the last
  // one; this only keeps a slip from reading past the image.
  if (offset >= static_cast<size_t>(state_.transferBytes)) {
    state_.TransferFault = 1;
    return;
  }
  const size_t length = drive::RecordLength(image, offset);
  const bool last = drive::IsLastRecord(image, offset);
  state_.cursor += length;

  const link::CommResult result =
      drive::SendBootRecord(link_, clock_, image.subspan(offset, length));
  if (result != link::kCommOk) {
    controls_.memo.AddLine(language_.messages.MsgCommunicationError);
    state_.TransferFault = 1;
  } else {
    state_.SentBytes += static_cast<int32_t>(length);
    ++state_.recordsSent;
    ShowProgress();
  }
  // One record per tick, with a pause for the boot loader after it. On the fast link the next
  // record follows as soon as this one's '$' is in and the frame gap has passed.
  if (!link_.pace.Fast()) clock_.Sleep(platform::Milliseconds(drive::kRecordWaitMs));
  // The last record ends the transfer whatever its acknowledgement: the boot loader has it.
  if (last) EndTransfer();
}

void FirmwareTransfer::ShowProgress() {
  const int32_t percent = PercentSent(state_.SentBytes, state_.transferBytes);
  controls_.progressBar.SetPosition(percent);
  controls_.percentage.SetCaption(std::to_string(percent));
  controls_.recordsSent.SetCaption(
      RecordsSentText(language_.messages.MsgRecordsSent, state_.recordsSent, state_.recordsTotal));
}

void FirmwareTransfer::EndTransfer() {
  poll_.FirmwareTransferActive = false;
  controls_.progressGroup.SetVisible(false);
  controls_.fileGroup.SetVisible(false);
  controls_.completed.SetVisible(true);
  controls_.memo.SetVisible(false);
  controls_.restartNotice.SetVisible(true);
  controls_.okButton.SetVisible(true);
  poll_.UpgradeCompleted = true;
}

void FirmwareTransfer::Button6Click() {
  // Closing the main window ends the program.
  application_.MainForm().Self().SetVisible(false);
}

}  // namespace kv8::firmware
