/*
 * Holds the program's texts in Italian and English as constant tables and hands each out as a
 * span. kCaptions is keyed by bare control name, kWindowTitles by form name, and
 * kOtherWindowCaptions by form name, a dot and control name; that keeps Form3.GroupBox1 apart from
 * the GroupBox1 of kCaptions. kMessages instead ties each text pair to a member of
 * LanguageMessages. The parameter panel's rows are built at compile time from the drive's caption
 * table through FromParameter, so those texts are changed there, not here.
 */
#include "ui/CaptionCatalogue.h"

#include "drive/ParameterCaptions.h"

namespace kv8::ui {
namespace {

// The parameter panel's captions live with the parameters, since the parameter file's comments
// quote them too.
constexpr CaptionRow FromParameter(std::string_view control) {
  // Runs in constant evaluation because kCaptions is constexpr. ParameterCaptionOfControl must be
  // usable there, and a call it cannot complete at compile time stops the build rather than
  // failing when the program runs.
  const drive::ParameterCaption& caption = drive::ParameterCaptionOfControl(control);
  // The row's key is the control name that the parameter table returns, not the argument itself.
  // Its Italian and English texts follow in the same order as in every other row.
  return {caption.control, caption.italian, caption.english};
}

// Each row is control name, Italian text, English text, grouped by panel as the comments name
// them. Texts are stored exactly as written, including trailing spaces as in "Serial configuration
// " and uneven case as in "Completato" beside "completed", so editing one changes what is stored.
// Label337 holds a %1 placeholder and a newline inside its text in both languages.
constexpr CaptionRow kCaptions[] = {
    // Category headers.
    {"CategoryPanel1", "Configurazione seriale", "Serial configuration  "},
    {"CategoryPanel2", "Modalità operativa", "Operative mode    "},
    {"CategoryPanel3", "Parametri", "Parameter"},
    {"CategoryPanel4", "Monitor Messaggi", "Message monitor "},
    {"CategoryPanel5", "Test interno", "Internal test"},
    {"CategoryPanel6", "Upgrade Firmware", "Upgrade Firmware"},
    {"Button300", "Informazioni", "About"},
    {"Label337",
     "Versione del programma: %1\n\"SW_KV8 V. 1.2\" nel pannello seriale è la didascalia della "
     "finestra, non la versione del programma",
     "Program version: %1\n\"SW_KV8 V. 1.2\" on the serial panel is the window's caption, not the "
     "program's version"},
    // Serial configuration.
    {"GroupBox1", "Impostazioni master", "Master settings    "},
    {"CheckBox17", "Collegamento veloce", "Fast link"},
    {"GroupBox2", "Impostazioni slave", "Slave settings    "},
    {"Label16", "Versione sw  :", "Sw. version  :"},
    {"Label71", "Versione hw :", "Hw version  :"},
    {"Label46", "Modello :", "Model :"},
    {"Button1", "Connetti", "Connect "},
    {"Button3", "Disconnetti", "Disconnect "},
    // Operating mode: command box.
    {"SpeedButton1", "jog +", "jog +"},
    {"SpeedButton2", "jog-", "jog-"},
    {"SpeedButton3", "start", "start"},
    {"SpeedButton4", "stop", "stop"},
    {"SpeedButton5", "emergenza", "emergency"},
    {"SpeedButton6", "reset allarmi OFF", "reset alarm OFF  "},
    {"CheckBox12", "Non mantenere coppia", "Release torque"},
    {"CheckBox3", "Watch dog", "Watch dog"},
    {"CheckBox14", "Controllo da PC", "PC control"},
    {"Button301", "Grafico", "Trend"},
    {"CheckBox6", "Abilita programma", "Enable program"},
    {"Label18", "Target[imp]", "Target[pulse]"},
    // Operating mode: measures.
    {"Label191", "Errore di posizione", "Position error"},
    {"Label11", "Velocità", "Speed"},
    {"Label77", "Temperatura elettronica", "Electronics temperature"},
    {"Label55", "Temperatura motore", "Motor temperature"},
    {"Label20", "Tensione:", "Voltage:"},
    {"Label57", "Corrente:", "Current:"},
    // Operating mode: estimates.
    {"GroupBox17", "Simulazioni", "Simulations"},
    {"Label72", "Coppia motore", "Motor torque"},
    {"Label104", "Potenza motore", "Motor power"},
    {"Label106", "I erogata alimentatore[mA]", "Power supply current[mA]"},
    {"Label69", "Potenza erogata", "Power delivered"},
    {"Label91", "V_fase_fase", "V_phase_phase"},
    {"Label118", "Stima corrente motore", "Motor current estimate"},
    {"Label126", "Stima corrente fase ", "Phase current estimate "},
    // Operating mode: the maker's reserved data.
    {"GroupBox25", "Dati riservati costruttore", "Manufacturer reserved data"},
    // Operating mode: traffic.
    {"GroupBox5", "Messaggi", "Messages"},
    {"Label15", "Trasmessi", "Transmitted"},
    {"Label54", "Ricevuti", "Received"},
    {"Label59", "Errori", "Errors"},
    {"Label261", "Collegamento perso", "Link lost"},
    {"Label301", "Collegamento perso: nuovo tentativo a ogni ciclo",
     "Link lost: retrying on every tick"},
    // Operating mode: state.
    {"GroupBox13", "Stato", "State"},
    {"Label3", "Drive abilitato", "Drive enabled"},
    {"Label9", "In posizione", "In position"},
    {"Label4", "Target raggiunto", "Target reached"},
    {"Label10", "Movimento in corso", "Running"},
    {"Label8", "Comando in corso", "Command active"},
    {"Label14", "Allarme", "Alarm  "},
    {"Label12", "Finecorsa SW +", "Softw. limit +"},
    {"Label13", "Finecorsa SW -", "Softw. limit -"},
    {"Label149", "Saturazione PWM", "PWM Saturation "},
    // Operating mode: alarms.
    {"GroupBox14", "Allarmi", "Alarms"},
    {"Label84", "Parametri non validi", "Parameter not valid "},
    {"Label88", "Flash error", "Flash error"},
    {"Label95", "Errore di inseguimento", "Following error       "},
    {"Label97", "Emergenza", "Emergency"},
    {"Label113", "Encoder non sincronizzato", "Encoder not synchronized"},
    {"Label114", "Target non valido", "Target not valid"},
    {"Label115", "Sovracorrente", "Overcurrent  "},
    {"Label116", "Sovratemperatura (elettronica)", "Overtemperature (electronic)"},
    {"Label124", "Sovratemperatura (motore)", "Overtemperature (motor)"},
    {"Label63", "Sottotensione", "Undervoltage "},
    {"Label61", "Sovratensione", "Overvoltage "},
    {"Label64", "Sequenza hall errata", "Wrong hall sequence"},
    {"Label148", "Errore encoder", "Encoder error "},
    {"Label89", "Watch dog", "Watch dog"},
    {"Label167", "Scrittura param. vietata", "Write read only parameter"},
    {"Label147", "Numero parametro non valido", "Parameter number not valid"},
    // Operating mode: position program.
    {"Label78", "Quota [imp]", "Step[pulse]"},
    {"Label94", "Attesa[s]", "Wait[s]  "},
    {"Label85", "passo attuale : ", "current step   : "},
    {"Label99", "Wait :", "Wait :     "},
    {"CheckBox11", "ciclo continuo", "infinite loop "},
    // Parameters.
    {"TabSheet1", "Parametri", "Parameter"},
    FromParameter("Label19"),
    FromParameter("Label41"),
    FromParameter("Label27"),
    FromParameter("Label29"),
    FromParameter("Label33"),
    FromParameter("Label24"),
    FromParameter("Label40"),
    FromParameter("Label48"),
    FromParameter("Label51"),
    FromParameter("Label35"),
    FromParameter("Label22"),
    FromParameter("Label31"),
    FromParameter("Label37"),
    FromParameter("Label43"),
    FromParameter("Label47"),
    FromParameter("Label176"),
    {"Label66", "FC SW+", "SW LS+"},
    {"Label65", "FC SW-", "SW LS-"},
    {"SpeedButton8", "Salva Parametri", "Save Parameter"},
    {"Button302", "Grafico", "Trend"},
    {"Button303", "Salva su file", "Save to file"},
    {"Button304", "Confronta file", "Compare with file"},
    {"SpeedButton37", "Carica default", "Load Default"},
    {"Label303", "Comando di salvataggio inviato al drive", "Store command sent to the drive"},
    {"Label304", "Salvataggio non riuscito: errore di comunicazione",
     "Store failed: communication error"},
    {"Label320", "Per salvare i parametri attivare \"Controllo da PC\" (Modalità operativa)",
     "To save the parameters, turn on \"PC control\" (Operative mode)"},
    // The maker's encoder test; the error bits are a value, not a caption, and the problem line
    // is composed with its message.
    {"TabSheet3", "Test interno costruttore", "Manufacturer internal test"},
    {"Label156", "TEST ENCODER ASSOLUTO", "ABSOLUTE ENCODER TEST"},
    {"Label321", "Conteggio assoluto (complessivo) (16+12 bit) .....",
     "Absolute count (total) (16+12 bit) ....."},
    {"Label322", "Conteggio incrementale (28 bit) .....", "Incremental count (28 bit) ....."},
    {"Label323", "Conteggio assoluto parte monogiro (12 bit) .....",
     "Absolute count, single-turn part (12 bit) ....."},
    {"Label324", "Conteggio assoluto parte multigiro (16 bit) .....",
     "Absolute count, multi-turn part (16 bit) ....."},
    {"Label325", "Conteggio assoluto monogiro con offset sincronizzazione (12 bit) .....",
     "Absolute single-turn count with synchronisation offset (12 bit) ....."},
    {"Label326", "NumGiriEncoder (16 bit) .....", "Encoder turns (16 bit) ....."},
    {"Label327", "GRAYM (conversione in gray di M1..M24) (16 bit) .....",
     "GRAYM (Gray conversion of M1..M24) (16 bit) ....."},
    {"Label328", "BLOCCO 1 (M3,M2,M1,SINCRO)", "BLOCK 1 (M3,M2,M1,SYNC)"},
    {"Label329", "BLOCCO 2 (M6,M5,M4,SINCRO)", "BLOCK 2 (M6,M5,M4,SYNC)"},
    {"Label330", "BLOCCO 3 (M9,M8,M7,SINCRO)", "BLOCK 3 (M9,M8,M7,SYNC)"},
    {"Label331", "BLOCCO 4 (M12,M11,M10,SINCRO)", "BLOCK 4 (M12,M11,M10,SYNC)"},
    {"Label332", "BLOCCO 5 (M15,M14,M13,SINCRO)", "BLOCK 5 (M15,M14,M13,SYNC)"},
    {"Label333", "BLOCCO 6 (M18,M17,M16,SINCRO)", "BLOCK 6 (M18,M17,M16,SYNC)"},
    {"Label334", "BLOCCO 7 (M21,M20,M19,SINCRO)", "BLOCK 7 (M21,M20,M19,SYNC)"},
    {"Label335", "BLOCCO 8 (M24,M23,M22,SINCRO)", "BLOCK 8 (M24,M23,M22,SYNC)"},
    {"SpeedButton11", "azzera errori", "reset errors"},
    // Firmware upgrade.
    {"Label302", "Gli altri pannelli restano nascosti fino al riavvio del programma",
     "The other panels stay hidden until the program is restarted"},
    {"Button4", "Seleziona file da trasferire", "Select file for download"},
    {"Button5", "Trasferisci file", "Download file"},
    {"Label165", "File selezionato :", "Selected file"},
    {"Label171", "Aggiornamento flash in corso", "Flash upgrade in progress"},
    {"Label173", "Completato", "completed"},
    {"Label175", "Trasferimento completato con successo",
     "UPGRADE INSTALLATION COMPLETED SUCCESSFULLY"},
    {"Label182", "Chiudere e rilanciare il programma", "Restart the program"},
};

// Window titles, keyed by the form name alone. The same forms' controls are in
// kOtherWindowCaptions under the form name as a prefix.
constexpr CaptionRow kWindowTitles[] = {
    {"Form2", "Monitor messaggi", "Message monitor"},
    {"Form3", "Grafico", "Trend"},
    {"Form4", "Confronto parametri", "Parameter comparison"},
};

// Keys carry the form name and a dot, so a control name used on more than one form, such as
// CheckBox1 on Form3 and on Form4, stays distinct. The trend window's eleven series check boxes
// name each series with its unit in brackets in both languages.
constexpr CaptionRow kOtherWindowCaptions[] = {
    // The trend window; its pause button's caption follows its state (MsgTrendPause/Resume).
    {"Form3.GroupBox1", "Grandezze", "Series"},
    {"Form3.CheckBox1", "Posizione [imp]", "Position [imp]"},
    {"Form3.CheckBox2", "Errore di posizione [imp]", "Position error [imp]"},
    {"Form3.CheckBox3", "Velocità [rpm]", "Speed [rpm]"},
    {"Form3.CheckBox4", "Tensione motore [V]", "Motor voltage [V]"},
    {"Form3.CheckBox5", "Corrente motore [A]", "Motor current [A]"},
    {"Form3.CheckBox6", "Coppia [mNm]", "Torque [mNm]"},
    {"Form3.CheckBox7", "Potenza meccanica [W]", "Mechanical power [W]"},
    {"Form3.CheckBox8", "Duty [%]", "Duty [%]"},
    {"Form3.CheckBox9", "Tensione concatenata [V]", "Phase-to-phase voltage [V]"},
    {"Form3.CheckBox10", "Temperatura elettronica [°C]", "Electronics temperature [°C]"},
    {"Form3.CheckBox11", "Temperatura motore [°C]", "Motor temperature [°C]"},
    {"Form3.Label1", "Intervallo", "Range"},
    {"Form3.SpeedButton2", "Cancella", "Clear"},
    {"Form3.SpeedButton3", "Esporta CSV", "Export CSV"},
    {"Form3.SpeedButton4", "CSV della vista", "CSV of the view"},
    {"Form3.SpeedButton5", "Esporta PNG", "Export PNG"},
    // The compare window; its file line, grid and notes follow the language through messages.
    {"Form4.CheckBox1", "Scrivi su questo drive un file di un altro modello o variante",
     "Write a file of another model or variant to this drive"},
    {"Form4.CheckBox2", "Scrivi anche i valori fuori dai limiti",
     "Also write the values outside the limits"},
    {"Form4.Button1", "Scrivi differenze", "Write differences"},
    {"Form4.Label3",
     "Nulla viene salvato in flash: per conservare i valori usare \"Salva Parametri\"",
     "Nothing is stored to flash: \"Save Parameter\" does that"},
};

// Each row is a pointer to a LanguageMessages member, that member's name as a string, then the
// Italian and the English text; in every row shown, the string spells the member it points to.
// MsgRecordsSent and MsgRestoreSummary carry %1 and %2. MsgCompareColumns holds nine tab-separated
// column titles in each language. MsgImageTooLarge states its size limit inside the text itself,
// so that number does not follow any limit kept elsewhere.
const MessageRow kMessages[] = {
    {&LanguageMessages::MsgUpgradeAborted, "MsgUpgradeAborted", "Aggiornamento flash annullato",
     "Upgrade installation aborted"},
    {&LanguageMessages::MsgCommunicationError, "MsgCommunicationError", "Errore di comunicazione",
     "Communication error"},
    {&LanguageMessages::MsgFileOpenError, "MsgFileOpenError", "Errore apertura file",
     "Error in file open"},
    {&LanguageMessages::MsgFileOpened, "MsgFileOpened", "File aperto correttamente",
     "File open correctly"},
    {&LanguageMessages::MsgNoFileSelected, "MsgNoFileSelected", "Nessun file selezionato",
     "No file selected"},
    {&LanguageMessages::MsgComOpenError, "MsgComOpenError", "Errore apertura COM",
     "Error in open COM"},
    {&LanguageMessages::MsgImageEmpty, "MsgImageEmpty", "File vuoto: nessun dato inviato",
     "Empty file: nothing sent"},
    {&LanguageMessages::MsgImageTooLarge, "MsgImageTooLarge",
     "File troppo grande (massimo 262144 byte): nessun dato inviato",
     "File too large (at most 262144 bytes): nothing sent"},
    {&LanguageMessages::MsgImageRecordPastEnd, "MsgImageRecordPastEnd",
     "File non valido: un record supera la fine del file, nessun dato inviato",
     "Invalid file: a record runs past the end of the file, nothing sent"},
    {&LanguageMessages::MsgImageNoLastRecord, "MsgImageNoLastRecord",
     "File non valido: manca il record finale (tipo 7), nessun dato inviato",
     "Invalid file: the last record (type 7) is missing, nothing sent"},
    {&LanguageMessages::MsgRecordsSent, "MsgRecordsSent", "Record inviati: %1 di %2",
     "Records sent: %1 of %2"},
    {&LanguageMessages::MsgLogWriteError, "MsgLogWriteError", "Errore scrittura file",
     "Error writing file"},
    {&LanguageMessages::MsgInvalidValue, "MsgInvalidValue", "valore non valido", "invalid value"},
    {&LanguageMessages::MsgOutOfRange, "MsgOutOfRange", "fuori campo", "out of range"},
    {&LanguageMessages::MsgValueFlagged, "MsgValueFlagged", "Valore segnalato dal drive",
     "Value flagged by the drive"},
    {&LanguageMessages::MsgProgramNotLoaded, "MsgProgramNotLoaded",
     "Programma non caricato: il file non è un programma valido",
     "Program not loaded: the file is not a valid program"},
    {&LanguageMessages::MsgProgramNotSaved, "MsgProgramNotSaved",
     "Programma non salvato: il file non può essere scritto",
     "Program not saved: the file cannot be written"},
    {&LanguageMessages::MsgPossibleProblem, "MsgPossibleProblem", "Possibile problema su M",
     "Possible problem on M"},
    {&LanguageMessages::MsgLogFileChosen, "MsgLogFileChosen",
     "File selezionato :", "Selected file :"},
    {&LanguageMessages::MsgLogNoFileChosen, "MsgLogNoFileChosen", "File non selezionato",
     "No file selected"},
    {&LanguageMessages::MsgTrendPause, "MsgTrendPause", "Pausa", "Pause"},
    {&LanguageMessages::MsgTrendResume, "MsgTrendResume", "Riprendi", "Resume"},
    {&LanguageMessages::MsgTrendAll, "MsgTrendAll", "tutto", "all"},
    {&LanguageMessages::MsgTrendExported, "MsgTrendExported", "Esportato:", "Exported:"},
    {&LanguageMessages::MsgBackupNoDrive, "MsgBackupNoDrive", "Nessun drive collegato",
     "No drive connected"},
    {&LanguageMessages::MsgBackupReadFailed, "MsgBackupReadFailed",
     "Lettura dei parametri dal drive non riuscita",
     "Reading the parameters from the drive failed"},
    {&LanguageMessages::MsgBackupSaved, "MsgBackupSaved", "Parametri salvati in",
     "Parameters saved to"},
    {&LanguageMessages::MsgBackupNotSaved, "MsgBackupNotSaved",
     "File non salvato, il file precedente resta com'era:",
     "File not saved, the previous file is left as it was:"},
    {&LanguageMessages::MsgCompareFile, "MsgCompareFile", "File:", "File:"},
    {&LanguageMessages::MsgCompareColumns, "MsgCompareColumns",
     "Parametro\tNome\tDrive\tFile\tMin\tMax\tUnità\tDifferenze\tEsito",
     "Parameter\tName\tDrive\tFile\tMin\tMax\tUnit\tDifferences\tResult"},
    {&LanguageMessages::MsgCompareDiffers, "MsgCompareDiffers", "diverso", "differs"},
    {&LanguageMessages::MsgCompareOutside, "MsgCompareOutside", "fuori limiti", "outside limits"},
    {&LanguageMessages::MsgCompareSame, "MsgCompareSame", "Nessuna differenza", "No differences"},
    {&LanguageMessages::MsgCompareSameOtherDrive, "MsgCompareSameOtherDrive",
     "Nessuna differenza nei parametri, ma il file è di un altro modello o variante",
     "No parameter differs, but the file is of another model or variant"},
    {&LanguageMessages::MsgCompareDifferent, "MsgCompareDifferent",
     "Parametri diversi:", "Parameters that differ:"},
    {&LanguageMessages::MsgRestoreWritten, "MsgRestoreWritten", "scritto", "written"},
    {&LanguageMessages::MsgRestoreWrittenEchoLost, "MsgRestoreWrittenEchoLost",
     "scritto (risposta persa)", "written (echo lost)"},
    {&LanguageMessages::MsgRestoreRefused, "MsgRestoreRefused", "rifiutato dal drive",
     "refused by the drive"},
    {&LanguageMessages::MsgRestoreFailed, "MsgRestoreFailed", "errore di comunicazione",
     "failed on the line"},
    {&LanguageMessages::MsgRestoreSkipped, "MsgRestoreSkipped", "saltato", "skipped"},
    {&LanguageMessages::MsgRestoreUnknown, "MsgRestoreUnknown", "rilettura non riuscita",
     "read-back failed"},
    {&LanguageMessages::MsgRestoreSummary, "MsgRestoreSummary", "Scritti %1 di %2",
     "Written: %1 of %2"},
};

}  // namespace

// Returns a view of the whole kCaptions array. The array has static storage, so the span stays
// valid for the whole run and its length is fixed at compile time.
std::span<const CaptionRow> CaptionCatalogue() {
  return kCaptions;
}

// Same as CaptionCatalogue, over kWindowTitles.
std::span<const CaptionRow> WindowTitleCatalogue() {
  return kWindowTitles;
}

// Same, over kOtherWindowCaptions, whose keys carry the form prefix.
std::span<const CaptionRow> OtherWindowCaptionCatalogue() {
  return kOtherWindowCaptions;
}

// A span over kMessages. Each row's member pointer lets a caller reach the matching field of any
// LanguageMessages object.
std::span<const MessageRow> MessageCatalogue() {
  return kMessages;
}

}  // namespace kv8::ui
