/*
 * Turns a LinkStatusLine into status-line text in Italian or English. Port-opening failures map
 * both ways through kOpenFailureRows: StatusOfOpenFailure gives the status for a platform reason,
 * and LinkStatusText sends those statuses back to PortFailureText with the line's detail. Every
 * other status takes its sentence from kStatusRows, with the model code appended where the row
 * asks for it.
 */
#include "connection/LinkStatus.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "drive/PortFailureText.h"
#include "language/Language.h"

namespace kv8::connection {
namespace {

// What follows the sentence when the status carries a figure: its caption, then the figure.
enum class Detail : uint8_t { None, ModelCode };

// One sentence per status in both caption languages; `detail` says whether the line's figure
// follows the sentence.
struct StatusRow {
  LinkStatus status;
  std::string_view italian;
  std::string_view english;
  Detail detail;
};

// Searched linearly by `status`; a status missing here yields empty text. None has empty
// sentences, so showing it blanks the line.
constexpr StatusRow kStatusRows[] = {
    {LinkStatus::None, "", "", Detail::None},
    {LinkStatus::Connected, "Collegato", "Connected", Detail::None},
    {LinkStatus::SettingRefused, "La porta rifiuta le impostazioni di linea",
     "The port refuses the line settings", Detail::None},
    // A drive left in its boot loader by a broken-off transfer answers no Modbus request.
    {LinkStatus::DriveSilent,
     "Il drive non risponde. Un drive rimasto nel boot loader da un trasferimento interrotto "
     "non risponde: il pannello firmware può trasferire di nuovo",
     "The drive does not answer. A drive left in its boot loader by an interrupted transfer "
     "does not answer: the firmware panel can transfer again",
     Detail::None},
    {LinkStatus::DriveNotRecognised, "Drive non riconosciuto", "Drive not recognised",
     Detail::ModelCode},
    {LinkStatus::LinkLost, "Collegamento perso: nuovo tentativo a ogni ciclo",
     "Link lost: retrying on every tick", Detail::None},
    {LinkStatus::DriveChanged, "Drive cambiato", "Drive changed", Detail::None},
    {LinkStatus::PanelNeedsDrive,
     "Nessun drive collegato: il pannello si apre dopo una connessione riuscita",
     "No drive connected: the panel opens after a successful connect", Detail::None},
    {LinkStatus::PanelReserved, "Test interno riservato ai computer del costruttore",
     "The internal test is reserved to the maker's computers", Detail::None},
    {LinkStatus::PanelsClosedAfterUpgrade,
     "Aggiornamento completato: chiudere e rilanciare il programma",
     "Upgrade completed: close and restart the program", Detail::None},
};

struct OpenFailureRow {
  platform::OpenFailureReason reason;
  LinkStatus status;
};

// Each reason and each status appears once here, so a lookup in either direction finds at most one
// row.
constexpr OpenFailureRow kOpenFailureRows[] = {
    {platform::OpenFailureReason::NoSuchPort, LinkStatus::NoSuchPort},
    {platform::OpenFailureReason::Busy, LinkStatus::PortBusy},
    {platform::OpenFailureReason::PermissionDenied, LinkStatus::PermissionDenied},
    {platform::OpenFailureReason::NotSerial, LinkStatus::PortNotSerial},
};

}  // namespace

LinkStatus StatusOfOpenFailure(platform::OpenFailureReason reason) {
  // A reason missing from the table falls back to PortNotSerial.
  const auto row = std::ranges::find(kOpenFailureRows, reason, &OpenFailureRow::reason);
  return row == std::end(kOpenFailureRows) ? LinkStatus::PortNotSerial : row->status;
}

std::string LinkStatusText(const LinkStatusLine& line, int32_t uiLanguage) {
  // Any language value other than kEnglish gives Italian.
  const bool english = uiLanguage == language::kEnglish;
  // A port that would not open is told as kv8ctl tells it.
  const auto failure = std::ranges::find(kOpenFailureRows, line.status, &OpenFailureRow::status);
  if (failure != std::end(kOpenFailureRows)) {
    // For these statuses `detail` travels with the reason; Connection puts the holder's process id
    // there.
    return drive::PortFailureText({failure->reason, line.detail}, english);
  }
  const auto row = std::ranges::find(kStatusRows, line.status, &StatusRow::status);
  if (row == std::end(kStatusRows)) return {};
  std::string text(english ? row->english : row->italian);
  if (row->detail == Detail::ModelCode) {
    // Example: English with model code 57 gives "Drive not recognised (model code 57)".
    text += (english ? " (model code " : " (codice modello ") + std::to_string(line.detail) + ")";
  }
  return text;
}

}  // namespace kv8::connection
