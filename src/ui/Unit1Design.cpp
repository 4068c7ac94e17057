// The main window TForm1: every control by its component name, as the designer left it. The
// captions of the language-dependent controls are their Italian texts; start-up applies the
// Italian caption set over them all the same.
#include <array>

#include "drive/ParameterCaptions.h"
#include "operation/PictureNames.h"
#include "ui/DesignExtras.h"
#include "ui/Unit1.h"

namespace kv8::ui {
namespace {

using forms::ControlDesign;
using forms::kCollapsed;
using forms::kDisabled;
using forms::kHidden;
using forms::kNumbersOnly;
using forms::kReadOnly;
using forms::kShown;
using K = forms::ControlKind;
using drive::ParameterCaptionOfControl;
using namespace pictures;

// Each row gives name, kind, parent, caption or text, and flags; rows with an empty parent sit
// straight on the window. Form1Design promises parents first, so a new control must come after the
// row of its box or panel, though siblings need not be adjacent (CheckBox6 joins GroupBox3 after
// the two buttons of ModalitaOperativa). Flags combine with |, as kDisabled | kNumbersOnly on the
// program's wait edits. Parameter captions are computed by ParameterCaptionOfControl while this
// constexpr table is built, keyed by the row's own name. Other code finds controls by these names,
// as the trend window does with Button301 and Button302, so renaming a row breaks its lookups.
constexpr ControlDesign kControls[] = {
    // Navigation: six category headers, top to bottom.
    {"CategoryPanelGroup1", K::CategoryPanelGroup, "", "", kShown},
    {"CategoryPanel1", K::CategoryPanel, "CategoryPanelGroup1", "Configurazione seriale",
     kCollapsed},
    {"CategoryPanel2", K::CategoryPanel, "CategoryPanelGroup1", "Modalità operativa", kCollapsed},
    {"CategoryPanel3", K::CategoryPanel, "CategoryPanelGroup1", "Parametri", kCollapsed},
    {"CategoryPanel4", K::CategoryPanel, "CategoryPanelGroup1", "Monitor Messaggi", kCollapsed},
    {"CategoryPanel5", K::CategoryPanel, "CategoryPanelGroup1", "Test interno", kCollapsed},
    {"CategoryPanel6", K::CategoryPanel, "CategoryPanelGroup1", "Upgrade Firmware", kCollapsed},

    // Across the top of the work area, on every panel, while the link is lost.
    {"Label301", K::Label, "", "Collegamento perso: nuovo tentativo a ogni ciclo", kHidden},

    // Under the navigation: the version, Qt's and the licence.
    {"Button300", K::Button, "", "Informazioni", kShown},
    // The About box's version line, in the caption language; never shown on the window.
    {"Label337", K::Label, "",
     "Versione del programma: %1\n\"SW_KV8 V. 1.2\" nel pannello seriale è la didascalia della "
     "finestra, non la versione del programma",
     kHidden},

    // Non-visual components.
    {"Timer_200ms", K::Timer, "", "", kShown},
    {"OpenDialog1", K::OpenDialog, "", "", kShown},
    {"SaveDialog1", K::SaveDialog, "", "", kShown},
    {"OpenDialog2", K::OpenDialog, "", "", kShown},
    {"SaveDialog2", K::SaveDialog, "", "", kShown},  // a parameter file to write
    {"OpenDialog3", K::OpenDialog, "", "", kShown},  // a parameter file to compare

    // Work panel: serial configuration.
    {"ConfigurazioneSeriale", K::Panel, "", "", kShown},
    {"Label163", K::Label, "ConfigurazioneSeriale", "SW_KV8 V. 1.2", kShown},
    {"GroupBox20", K::GroupBox, "ConfigurazioneSeriale", "", kShown},
    {"Image22", K::Image, "GroupBox20", "", kShown},
    {"Image23", K::Image, "GroupBox20", "", kShown},
    {"GroupBox1", K::GroupBox, "ConfigurazioneSeriale", "Impostazioni master", kShown},
    {"ComboBox3", K::ComboBox, "GroupBox1", "9600", kShown},  // "Baud Rate"
    {"ComboBox4", K::ComboBox, "GroupBox1", "8", kShown},     // "Byte Size"
    {"ComboBox5", K::ComboBox, "GroupBox1", "even", kShown},  // "Parity"
    {"ComboBox6", K::ComboBox, "GroupBox1", "1", kShown},     // "Stop bits"
    {"ComboBox1", K::ComboBox, "GroupBox1", "COM1", kShown},  // "COM"
    {"Shape13", K::Shape, "GroupBox1", "", kShown},
    {"CheckBox17", K::CheckBox, "GroupBox1", "Collegamento veloce", kShown},
    {"GroupBox2", K::GroupBox, "ConfigurazioneSeriale", "Impostazioni slave", kShown},
    {"Edit1", K::Edit, "GroupBox2", "1", kShown},  // "Node Id"
    {"Shape29", K::Shape, "GroupBox2", "", kShown},
    {"Label71", K::Label, "GroupBox2", "Versione hw :", kShown},
    {"Label17", K::Label, "GroupBox2", "-", kShown},
    {"Label16", K::Label, "GroupBox2", "Versione sw  :", kShown},
    {"Label75", K::Label, "GroupBox2", "-", kShown},   // major, then a fixed "."
    {"Label162", K::Label, "GroupBox2", "-", kShown},  // minor
    {"Label46", K::Label, "GroupBox2", "Modello :", kShown},
    {"Label76", K::Label, "GroupBox2", "-", kShown},
    {"Button1", K::Button, "ConfigurazioneSeriale", "Connetti", kShown},
    {"Button3", K::Button, "ConfigurazioneSeriale", "Disconnetti", kShown},
    {"Label260", K::Label, "ConfigurazioneSeriale", "", kShown},  // status line of the link

    // Work panel: operating mode.
    {"ModalitaOperativa", K::Panel, "", "", kShown},
    {"Label101", K::Label, "ModalitaOperativa", "KV8 -MB", kShown},
    // Command box.
    {"GroupBox3", K::GroupBox, "ModalitaOperativa", "", kShown},
    {"Label203", K::Label, "GroupBox3", "Pos", kShown},
    {"SpeedButton1", K::SpeedButton, "GroupBox3", "jog +", kShown},
    {"SpeedButton2", K::SpeedButton, "GroupBox3", "jog-", kShown},
    {"SpeedButton3", K::SpeedButton, "GroupBox3", "start", kShown},
    {"SpeedButton4", K::SpeedButton, "GroupBox3", "stop", kShown},
    {"SpeedButton5", K::SpeedButton, "GroupBox3", "emergenza", kShown},
    {"SpeedButton6", K::SpeedButton, "GroupBox3", "reset allarmi OFF", kShown},
    {"Label18", K::Label, "GroupBox3", "Target[imp]", kShown},
    {"Edit4", K::Edit, "GroupBox3", "0", kShown},
    {"CheckBox16", K::CheckBox, "GroupBox3", "Jog step", kShown},
    {"CheckBox12", K::CheckBox, "GroupBox3", "Non mantenere coppia", kShown},
    {"CheckBox3", K::CheckBox, "GroupBox3", "Watch dog", kShown},
    {"CheckBox14", K::CheckBox, "GroupBox3", "Controllo da PC", kShown},
    // Opens the trend window.
    {"Button301", K::Button, "ModalitaOperativa", "Grafico", kShown},
    // Opens the events window (Form5).
    {"Button305", K::Button, "ModalitaOperativa", "Eventi", kShown},
    {"CheckBox6", K::CheckBox, "GroupBox3", "Abilita programma", kShown},
    // Status and alarm lamps.
    {"GroupBox4", K::GroupBox, "ModalitaOperativa", "", kShown},
    {"GroupBox13", K::GroupBox, "GroupBox4", "Stato", kShown},
    {"Shape9", K::Shape, "GroupBox13", "", kShown},
    {"Label3", K::Label, "GroupBox13", "Drive abilitato", kShown},
    {"Shape4", K::Shape, "GroupBox13", "", kShown},
    {"Label9", K::Label, "GroupBox13", "In posizione", kShown},
    {"Shape3", K::Shape, "GroupBox13", "", kShown},
    {"Label4", K::Label, "GroupBox13", "Target raggiunto", kShown},
    {"Shape1", K::Shape, "GroupBox13", "", kShown},
    {"Label10", K::Label, "GroupBox13", "Movimento in corso", kShown},
    {"Shape2", K::Shape, "GroupBox13", "", kShown},
    {"Label8", K::Label, "GroupBox13", "Comando in corso", kShown},
    {"Shape5", K::Shape, "GroupBox13", "", kShown},
    {"Label14", K::Label, "GroupBox13", "Allarme", kShown},
    {"Shape7", K::Shape, "GroupBox13", "", kShown},
    {"Label12", K::Label, "GroupBox13", "Finecorsa SW +", kShown},
    {"Shape6", K::Shape, "GroupBox13", "", kShown},
    {"Label13", K::Label, "GroupBox13", "Finecorsa SW -", kShown},
    {"Shape26", K::Shape, "GroupBox13", "", kShown},
    {"Label149", K::Label, "GroupBox13", "Saturazione PWM", kShown},
    {"GroupBox14", K::GroupBox, "GroupBox4", "Allarmi", kShown},
    {"Shape8", K::Shape, "GroupBox14", "", kShown},
    {"Label84", K::Label, "GroupBox14", "Parametri non validi", kShown},
    {"Shape10", K::Shape, "GroupBox14", "", kShown},
    {"Label88", K::Label, "GroupBox14", "Flash error", kShown},
    {"Shape24", K::Shape, "GroupBox14", "", kShown},
    {"Label148", K::Label, "GroupBox14", "Errore encoder", kShown},
    {"Shape11", K::Shape, "GroupBox14", "", kShown},
    {"Label95", K::Label, "GroupBox14", "Errore di inseguimento", kShown},
    {"Shape15", K::Shape, "GroupBox14", "", kShown},
    {"Label113", K::Label, "GroupBox14", "Encoder non sincronizzato", kShown},
    {"Shape16", K::Shape, "GroupBox14", "", kShown},
    {"Label114", K::Label, "GroupBox14", "Target non valido", kShown},
    {"Shape14", K::Shape, "GroupBox14", "", kShown},
    {"Label97", K::Label, "GroupBox14", "Emergenza", kShown},
    {"Shape17", K::Shape, "GroupBox14", "", kShown},
    {"Label115", K::Label, "GroupBox14", "Sovracorrente", kShown},
    {"Shape27", K::Shape, "GroupBox14", "", kShown},
    {"Label116", K::Label, "GroupBox14", "Sovratemperatura (elettronica)", kShown},
    {"Shape25", K::Shape, "GroupBox14", "", kShown},
    {"Label124", K::Label, "GroupBox14", "Sovratemperatura (motore)", kShown},
    {"Shape28", K::Shape, "GroupBox14", "", kShown},
    {"Label63", K::Label, "GroupBox14", "Sottotensione", kShown},
    {"Shape12", K::Shape, "GroupBox14", "", kShown},  // bit 11 on the models with a watch dog
    {"Label89", K::Label, "GroupBox14", "Watch dog", kShown},
    {"Shape18", K::Shape, "GroupBox14", "", kShown},  // bit 11 on the other models
    {"Label147", K::Label, "GroupBox14", "Numero parametro non valido", kShown},
    {"Shape19", K::Shape, "GroupBox14", "", kShown},
    {"Label167", K::Label, "GroupBox14", "Scrittura param. vietata", kShown},
    {"Shape20", K::Shape, "GroupBox14", "", kShown},
    {"Label64", K::Label, "GroupBox14", "Sequenza hall errata", kShown},
    {"Shape23", K::Shape, "GroupBox14", "", kShown},
    {"Label61", K::Label, "GroupBox14", "Sovratensione", kShown},
    // Traffic figures.
    {"GroupBox5", K::GroupBox, "ModalitaOperativa", "Messaggi", kShown},
    {"Label15", K::Label, "GroupBox5", "Trasmessi", kShown},
    {"Label53", K::Label, "GroupBox5", "0", kShown},
    {"Shape22", K::Shape, "GroupBox5", "", kShown},
    {"Label54", K::Label, "GroupBox5", "Ricevuti", kShown},
    {"Label58", K::Label, "GroupBox5", "0", kShown},
    {"Shape21", K::Shape, "GroupBox5", "", kShown},
    {"Label59", K::Label, "GroupBox5", "Errori", kShown},
    {"Label93", K::Label, "GroupBox5", "0", kShown},
    {"SpeedButton10", K::SpeedButton, "GroupBox5", "Clear", kShown},
    {"Label261", K::Label, "GroupBox5", "Collegamento perso", kHidden},
    // Measures; the designer left this box without a name of its own, GroupBox7 is ours.
    {"GroupBox7", K::GroupBox, "ModalitaOperativa", "", kShown},
    {"Label11", K::Label, "GroupBox7", "Velocità", kShown},
    {"Label187", K::Label, "GroupBox7", "[rpm]", kShown},
    {"Label191", K::Label, "GroupBox7", "Errore di posizione", kShown},
    {"Label189", K::Label, "GroupBox7", "[imp]", kShown},
    {"Label77", K::Label, "GroupBox7", "Temperatura elettronica", kShown},
    {"Label164", K::Label, "GroupBox7", "[°C]", kShown},
    {"Label55", K::Label, "GroupBox7", "Temperatura motore", kShown},
    {"Label60", K::Label, "GroupBox7", "[°C]", kShown},
    {"Label20", K::Label, "GroupBox7", "Tensione:", kShown},
    {"Label56", K::Label, "GroupBox7", "[V]", kShown},
    {"Label57", K::Label, "GroupBox7", "Corrente:", kShown},
    {"Label62", K::Label, "GroupBox7", "[A]", kShown},
    // Estimates.
    {"GroupBox17", K::GroupBox, "ModalitaOperativa", "Simulazioni", kShown},
    {"Label188", K::Label, "GroupBox17", "MEI", kShown},
    {"Label190", K::Label, "GroupBox17", "[imp]", kShown},
    {"Label72", K::Label, "GroupBox17", "Coppia motore", kShown},
    {"Label73", K::Label, "GroupBox17", "[mNm]", kShown},
    {"Label104", K::Label, "GroupBox17", "Potenza motore", kShown},
    {"Label105", K::Label, "GroupBox17", "[W]", kShown},
    {"Label106", K::Label, "GroupBox17", "I erogata alimentatore[mA]", kShown},
    {"Edit2", K::Edit, "GroupBox17", "0", kShown},
    {"Label69", K::Label, "GroupBox17", "Potenza erogata", kShown},
    {"Label70", K::Label, "GroupBox17", "[W]", kShown},
    {"Label102", K::Label, "GroupBox17", "Duty Cycle", kShown},
    {"Label205", K::Label, "GroupBox17", "00", kShown},
    {"Label202", K::Label, "GroupBox17", "%", kShown},
    {"Label91", K::Label, "GroupBox17", "V_fase_fase", kShown},
    {"Label92", K::Label, "GroupBox17", "[V]", kShown},
    {"Label118", K::Label, "GroupBox17", "Stima corrente motore", kShown},
    {"Label119", K::Label, "GroupBox17", "[A]", kShown},
    {"Label126", K::Label, "GroupBox17", "Stima corrente fase ", kShown},
    {"Label127", K::Label, "GroupBox17", "[A]", kShown},
    // The maker's reserved data.
    {"GroupBox25", K::GroupBox, "ModalitaOperativa", "Dati riservati costruttore", kShown},
    {"GroupBox11", K::GroupBox, "GroupBox25", "", kShown},
    {"Label96", K::Label, "GroupBox11", "Dip switch baud rate", kShown},
    {"Label80", K::Label, "GroupBox11", "", kShown},
    {"Label155", K::Label, "GroupBox11", "Dip switch node-id", kShown},
    {"Label81", K::Label, "GroupBox11", "", kShown},
    {"Label74", K::Label, "GroupBox11", "Hall", kShown},
    {"Label90", K::Label, "GroupBox11", "", kShown},
    // Position program.
    {"SpeedButton7", K::SpeedButton, "ModalitaOperativa", "Load progr.", kShown},
    {"SpeedButton9", K::SpeedButton, "ModalitaOperativa", "Save progr.", kShown},
    {"GroupBox16", K::GroupBox, "ModalitaOperativa", "", kHidden},
    {"Label78", K::Label, "GroupBox16", "Quota [imp]", kShown},
    {"Label94", K::Label, "GroupBox16", "Attesa[s]", kShown},
    {"Label79", K::Label, "GroupBox16", "->", kShown},
    {"Edit13", K::Edit, "GroupBox16", "000000", kDisabled},
    {"Edit9", K::Edit, "GroupBox16", "0", kDisabled | kNumbersOnly},
    {"CheckBox7", K::CheckBox, "GroupBox16", "", kDisabled},
    {"Label82", K::Label, "GroupBox16", "->", kShown},
    {"Edit26", K::Edit, "GroupBox16", "000000", kDisabled},
    {"Edit10", K::Edit, "GroupBox16", "0", kDisabled | kNumbersOnly},
    {"CheckBox8", K::CheckBox, "GroupBox16", "", kDisabled},
    {"Label83", K::Label, "GroupBox16", "->", kShown},
    {"Edit27", K::Edit, "GroupBox16", "000000", kDisabled},
    {"Edit29", K::Edit, "GroupBox16", "0", kDisabled | kNumbersOnly},
    {"CheckBox9", K::CheckBox, "GroupBox16", "", kDisabled},
    {"Label98", K::Label, "GroupBox16", "->", kShown},
    {"Edit28", K::Edit, "GroupBox16", "000000", kDisabled},
    {"Edit30", K::Edit, "GroupBox16", "0", kDisabled | kNumbersOnly},
    {"CheckBox10", K::CheckBox, "GroupBox16", "", kDisabled},
    {"Label85", K::Label, "GroupBox16", "passo attuale : ", kShown},
    {"Label86", K::Label, "GroupBox16", "0", kShown},
    {"Label99", K::Label, "GroupBox16", "Wait :", kHidden},
    {"Label45", K::Label, "GroupBox16", "0", kHidden},
    {"Label100", K::Label, "GroupBox16", "s", kHidden},
    {"CheckBox11", K::CheckBox, "GroupBox16", "ciclo continuo", kHidden | kDisabled},
    {"Button2", K::Button, "GroupBox16", "Reset Prg.", kDisabled},
    {"Label271", K::Label, "GroupBox16", "", kShown},  // why the last program file was refused

    // Work panel: message monitor. Never shown; it holds the pictures of the command buttons.
    {"Monitor_Messaggi", K::Panel, "", "", kShown},
    {"Image1", K::Image, "Monitor_Messaggi", "", kShown},
    {"Image2", K::Image, "Monitor_Messaggi", "", kShown},
    {"Image14", K::Image, "Monitor_Messaggi", "", kShown},
    {"Image15", K::Image, "Monitor_Messaggi", "", kShown},

    // Work panel: parameters. Each row: caption, value, entry, Min, Max; under an entry its hint
    // line (Label305 to Label319), shown only when it has something to say. The parameters'
    // captions are kept with the parameters (drive/ParameterCaptions.h).
    {"Parametri", K::Panel, "", "", kShown},
    {"PageControl1", K::PageControl, "Parametri", "", kShown},
    // Opens the trend window, to watch the curves while tuning.
    {"Button302", K::Button, "Parametri", "Grafico", kShown},
    // Opens the events window: what was written, stored and restored, and when.
    {"Button306", K::Button, "Parametri", "Eventi", kShown},
    // The parameter file: the drive's set saved, or a file compared with it (Form4); under them
    // the outcome of the last one.
    {"Button303", K::Button, "Parametri", "Salva su file", kShown},
    {"Button304", K::Button, "Parametri", "Confronta file", kShown},
    {"Label336", K::Label, "Parametri", "", kHidden},
    {"TabSheet1", K::TabSheet, "PageControl1", "Parametri", kShown},
    {"GroupBox19", K::GroupBox, "TabSheet1", "", kShown},
    {"Label19", K::Label, "GroupBox19", ParameterCaptionOfControl("Label19").italian, kShown},
    {"Label21", K::Label, "GroupBox19", "00000", kShown},
    {"Edit5", K::Edit, "GroupBox19", "", kNumbersOnly},
    {"Label103", K::Label, "GroupBox19", "0", kShown},
    {"Label130", K::Label, "GroupBox19", "0", kShown},
    {"Label305", K::Label, "GroupBox19", "", kHidden},
    {"Label41", K::Label, "GroupBox19", ParameterCaptionOfControl("Label41").italian, kShown},
    {"Label25", K::Label, "GroupBox19", "00000", kShown},
    {"Edit6", K::Edit, "GroupBox19", "", kNumbersOnly},
    {"Label107", K::Label, "GroupBox19", "0", kShown},
    {"Label131", K::Label, "GroupBox19", "0", kShown},
    {"Label313", K::Label, "GroupBox19", "", kHidden},
    {"Label27", K::Label, "GroupBox19", ParameterCaptionOfControl("Label27").italian, kShown},
    {"Label28", K::Label, "GroupBox19", "00000", kShown},
    {"Edit8", K::Edit, "GroupBox19", "", kNumbersOnly},
    {"Label108", K::Label, "GroupBox19", "0", kShown},
    {"Label132", K::Label, "GroupBox19", "0", kShown},
    {"Label314", K::Label, "GroupBox19", "", kHidden},
    {"Label29", K::Label, "GroupBox19", ParameterCaptionOfControl("Label29").italian, kShown},
    {"Label30", K::Label, "GroupBox19", "00000", kShown},
    {"Edit7", K::Edit, "GroupBox19", "", kShown},  // a sign may be typed
    {"Label109", K::Label, "GroupBox19", "0", kShown},
    {"Label133", K::Label, "GroupBox19", "0", kShown},
    {"Label318", K::Label, "GroupBox19", "", kHidden},
    {"Label33", K::Label, "GroupBox19", ParameterCaptionOfControl("Label33").italian, kShown},
    {"Label34", K::Label, "GroupBox19", "00000", kShown},
    // Speeds, ramps and direction; an unnamed box in the design, GroupBox18 is ours.
    {"GroupBox18", K::GroupBox, "TabSheet1", "", kShown},
    {"Label24", K::Label, "GroupBox18", ParameterCaptionOfControl("Label24").italian, kShown},
    {"Label39", K::Label, "GroupBox18", "00000", kShown},
    {"Edit11", K::Edit, "GroupBox18", "", kNumbersOnly},
    {"Label110", K::Label, "GroupBox18", "0", kShown},
    {"Label136", K::Label, "GroupBox18", "0", kShown},
    {"Label315", K::Label, "GroupBox18", "", kHidden},
    {"Label40", K::Label, "GroupBox18", ParameterCaptionOfControl("Label40").italian, kShown},
    {"Label42", K::Label, "GroupBox18", "00000", kShown},
    {"Edit12", K::Edit, "GroupBox18", "", kNumbersOnly},
    {"Label111", K::Label, "GroupBox18", "0", kShown},
    {"Label137", K::Label, "GroupBox18", "0", kShown},
    {"Label316", K::Label, "GroupBox18", "", kHidden},
    {"Label48", K::Label, "GroupBox18", ParameterCaptionOfControl("Label48").italian, kShown},
    {"Label49", K::Label, "GroupBox18", "00000", kShown},
    {"Edit14", K::Edit, "GroupBox18", "", kNumbersOnly},
    {"Label112", K::Label, "GroupBox18", "0", kShown},
    {"Label138", K::Label, "GroupBox18", "0", kShown},
    {"Label311", K::Label, "GroupBox18", "", kHidden},
    {"Label51", K::Label, "GroupBox18", ParameterCaptionOfControl("Label51").italian, kShown},
    {"Label52", K::Label, "GroupBox18", "00000", kShown},
    {"Edit15", K::Edit, "GroupBox18", "", kNumbersOnly},
    {"Label117", K::Label, "GroupBox18", "0", kShown},
    {"Label139", K::Label, "GroupBox18", "0", kShown},
    {"Label312", K::Label, "GroupBox18", "", kHidden},
    {"Label35", K::Label, "GroupBox18", ParameterCaptionOfControl("Label35").italian, kShown},
    {"Label36", K::Label, "GroupBox18", "00000", kShown},
    {"ComboBox8", K::ComboBox, "GroupBox18", "0 (CW)", kShown},
    {"Label317", K::Label, "GroupBox18", "", kHidden},
    {"GroupBox12", K::GroupBox, "TabSheet1", "", kShown},
    {"Label22", K::Label, "GroupBox12", ParameterCaptionOfControl("Label22").italian, kShown},
    {"Label26", K::Label, "GroupBox12", "00000", kShown},
    {"Edit16", K::Edit, "GroupBox12", "", kNumbersOnly},
    {"Label122", K::Label, "GroupBox12", "0", kShown},
    {"Label142", K::Label, "GroupBox12", "0", kShown},
    {"Label308", K::Label, "GroupBox12", "", kHidden},
    {"Label31", K::Label, "GroupBox12", ParameterCaptionOfControl("Label31").italian, kShown},
    {"Label32", K::Label, "GroupBox12", "00000", kShown},
    {"Edit17", K::Edit, "GroupBox12", "", kNumbersOnly},
    {"Label123", K::Label, "GroupBox12", "0", kShown},
    {"Label143", K::Label, "GroupBox12", "0", kShown},
    {"Label306", K::Label, "GroupBox12", "", kHidden},
    {"Label37", K::Label, "GroupBox12", ParameterCaptionOfControl("Label37").italian, kShown},
    {"Label38", K::Label, "GroupBox12", "00000", kShown},
    {"Edit18", K::Edit, "GroupBox12", "", kNumbersOnly},
    {"Label125", K::Label, "GroupBox12", "0", kShown},
    {"Label144", K::Label, "GroupBox12", "0", kShown},
    {"Label307", K::Label, "GroupBox12", "", kHidden},
    {"GroupBox15", K::GroupBox, "TabSheet1", "", kShown},
    {"Label43", K::Label, "GroupBox15", ParameterCaptionOfControl("Label43").italian, kShown},
    {"Label44", K::Label, "GroupBox15", "00000", kShown},
    {"Edit19", K::Edit, "GroupBox15", "", kNumbersOnly},
    {"Label121", K::Label, "GroupBox15", "0", kShown},
    {"Label152", K::Label, "GroupBox15", "0", kShown},
    {"Label309", K::Label, "GroupBox15", "", kHidden},
    {"Label47", K::Label, "GroupBox15", ParameterCaptionOfControl("Label47").italian, kShown},
    {"Label50", K::Label, "GroupBox15", "00000", kShown},
    {"Edit20", K::Edit, "GroupBox15", "", kNumbersOnly},
    {"Label120", K::Label, "GroupBox15", "0", kShown},
    {"Label153", K::Label, "GroupBox15", "0", kShown},
    {"Label310", K::Label, "GroupBox15", "", kHidden},
    {"GroupBox24", K::GroupBox, "TabSheet1", "", kShown},
    {"Label176", K::Label, "GroupBox24", ParameterCaptionOfControl("Label176").italian, kShown},
    {"Label177", K::Label, "GroupBox24", "00000", kShown},
    {"Edit3", K::Edit, "GroupBox24", "", kShown},  // no digit filter
    {"Label180", K::Label, "GroupBox24", "0", kShown},
    {"Label181", K::Label, "GroupBox24", "0", kShown},
    {"Label319", K::Label, "GroupBox24", "", kHidden},
    {"GroupBox8", K::GroupBox, "TabSheet1", "", kShown},
    {"Label66", K::Label, "GroupBox8", "FC SW+", kShown},
    {"Label68", K::Label, "GroupBox8", "0", kShown},
    {"Label65", K::Label, "GroupBox8", "FC SW-", kShown},
    {"Label67", K::Label, "GroupBox8", "0", kShown},
    {"SpeedButton8", K::SpeedButton, "TabSheet1", "Salva Parametri", kShown},
    {"SpeedButton37", K::SpeedButton, "TabSheet1", "Carica default", kShown},
    // The outcome of the last "Salva Parametri", beside the buttons.
    {"Label303", K::Label, "TabSheet1", "Comando di salvataggio inviato al drive", kHidden},
    {"Label304", K::Label, "TabSheet1", "Salvataggio non riuscito: errore di comunicazione",
     kHidden},
    // A drive that ignores a store without PC control, while it is off.
    {"Label320", K::Label, "TabSheet1",
     "Per salvare i parametri attivare \"Controllo da PC\" (Modalità operativa)", kHidden},

    // Work panel: the maker's internal encoder test.
    {"Test_Interno", K::Panel, "", "", kShown},
    {"PageControl2", K::PageControl, "Test_Interno", "", kShown},
    {"TabSheet3", K::TabSheet, "PageControl2", "Test interno costruttore", kShown},
    {"Label156", K::Label, "TabSheet3", "TEST ENCODER ASSOLUTO", kShown},
    {"GroupBox6", K::GroupBox, "TabSheet3", "", kShown},
    // The count rows' titles, in row order.
    {"Label321", K::Label, "GroupBox6", "Conteggio assoluto (complessivo) (16+12 bit) .....",
     kShown},
    {"Label322", K::Label, "GroupBox6", "Conteggio incrementale (28 bit) .....", kShown},
    {"Label323", K::Label, "GroupBox6", "Conteggio assoluto parte monogiro (12 bit) .....", kShown},
    {"Label324", K::Label, "GroupBox6", "Conteggio assoluto parte multigiro (16 bit) .....",
     kShown},
    {"Label325", K::Label, "GroupBox6",
     "Conteggio assoluto monogiro con offset sincronizzazione (12 bit) .....", kShown},
    {"Label326", K::Label, "GroupBox6", "NumGiriEncoder (16 bit) .....", kShown},
    {"Label327", K::Label, "GroupBox6", "GRAYM (conversione in gray di M1..M24) (16 bit) .....",
     kShown},
    {"Label154", K::Label, "GroupBox6", "0", kShown},  // absolute count
    {"Label157", K::Label, "GroupBox6", "0", kShown},  // incremental count
    {"Label183", K::Label, "GroupBox6", "0", kShown},  // single-turn part
    {"Label184", K::Label, "GroupBox6", "0", kShown},  // multi-turn part
    {"Label185", K::Label, "GroupBox6", "0", kShown},  // single-turn with sync offset
    {"Label186", K::Label, "GroupBox6", "0", kShown},  // NumGiriEncoder
    {"Label192", K::Label, "GroupBox6", "0", kShown},  // GRAYM
    {"GroupBox9", K::GroupBox, "TabSheet3", "", kShown},
    {"Label193", K::Label, "GroupBox9", "Duty cycle[%] (min=-100,max=100)", kShown},
    {"Edit21", K::Edit, "GroupBox9", "0", kShown},
    {"SpeedButton13", K::SpeedButton, "GroupBox9", "Start open loop", kShown},
    {"GroupBox10", K::GroupBox, "TabSheet3", "", kShown},
    // The block rows' titles, blocks 1 to 8.
    {"Label328", K::Label, "GroupBox10", "BLOCCO 1 (M3,M2,M1,SINCRO)", kShown},
    {"Label329", K::Label, "GroupBox10", "BLOCCO 2 (M6,M5,M4,SINCRO)", kShown},
    {"Label330", K::Label, "GroupBox10", "BLOCCO 3 (M9,M8,M7,SINCRO)", kShown},
    {"Label331", K::Label, "GroupBox10", "BLOCCO 4 (M12,M11,M10,SINCRO)", kShown},
    {"Label332", K::Label, "GroupBox10", "BLOCCO 5 (M15,M14,M13,SINCRO)", kShown},
    {"Label333", K::Label, "GroupBox10", "BLOCCO 6 (M18,M17,M16,SINCRO)", kShown},
    {"Label334", K::Label, "GroupBox10", "BLOCCO 7 (M21,M20,M19,SINCRO)", kShown},
    {"Label335", K::Label, "GroupBox10", "BLOCCO 8 (M24,M23,M22,SINCRO)", kShown},
    // Block bytes, blocks 1 to 8.
    {"Label223", K::Label, "GroupBox10", "0x00", kShown},
    {"Label224", K::Label, "GroupBox10", "0x00", kShown},
    {"Label225", K::Label, "GroupBox10", "0x00", kShown},
    {"Label226", K::Label, "GroupBox10", "0x00", kShown},
    {"Label227", K::Label, "GroupBox10", "0x00", kShown},
    {"Label228", K::Label, "GroupBox10", "0x00", kShown},
    {"Label229", K::Label, "GroupBox10", "0x00", kShown},
    {"Label230", K::Label, "GroupBox10", "0x00", kShown},
    // Block results, blocks 1 to 8.
    {"Label204", K::Label, "GroupBox10", "OK", kShown},
    {"Label208", K::Label, "GroupBox10", "OK", kShown},
    {"Label209", K::Label, "GroupBox10", "OK", kShown},
    {"Label210", K::Label, "GroupBox10", "OK", kShown},
    {"Label211", K::Label, "GroupBox10", "OK", kShown},
    {"Label212", K::Label, "GroupBox10", "OK", kShown},
    {"Label213", K::Label, "GroupBox10", "OK", kShown},
    {"Label214", K::Label, "GroupBox10", "OK", kShown},
    // The sensor problem marks "Q1" ... "Q24"; their component names are ours, in sensor order.
    {"Label231", K::Label, "GroupBox10", "Q1", kShown},
    {"Label232", K::Label, "GroupBox10", "Q2", kShown},
    {"Label233", K::Label, "GroupBox10", "Q3", kShown},
    {"Label234", K::Label, "GroupBox10", "Q4", kShown},
    {"Label235", K::Label, "GroupBox10", "Q5", kShown},
    {"Label236", K::Label, "GroupBox10", "Q6", kShown},
    {"Label237", K::Label, "GroupBox10", "Q7", kShown},
    {"Label238", K::Label, "GroupBox10", "Q8", kShown},
    {"Label239", K::Label, "GroupBox10", "Q9", kShown},
    {"Label240", K::Label, "GroupBox10", "Q10", kShown},
    {"Label241", K::Label, "GroupBox10", "Q11", kShown},
    {"Label242", K::Label, "GroupBox10", "Q12", kShown},
    {"Label243", K::Label, "GroupBox10", "Q13", kShown},
    {"Label244", K::Label, "GroupBox10", "Q14", kShown},
    {"Label245", K::Label, "GroupBox10", "Q15", kShown},
    {"Label246", K::Label, "GroupBox10", "Q16", kShown},
    {"Label247", K::Label, "GroupBox10", "Q17", kShown},
    {"Label248", K::Label, "GroupBox10", "Q18", kShown},
    {"Label249", K::Label, "GroupBox10", "Q19", kShown},
    {"Label250", K::Label, "GroupBox10", "Q20", kShown},
    {"Label251", K::Label, "GroupBox10", "Q21", kShown},
    {"Label252", K::Label, "GroupBox10", "Q22", kShown},
    {"Label253", K::Label, "GroupBox10", "Q23", kShown},
    {"Label254", K::Label, "GroupBox10", "Q24", kShown},
    {"Label222", K::Label, "GroupBox10", "", kShown},  // headings M24 ... M13
    {"Label255", K::Label, "GroupBox10", "", kShown},  // bits 23 ... 12
    {"Label256", K::Label, "GroupBox10", "", kShown},  // headings M12 ... M01
    {"Label257", K::Label, "GroupBox10", "", kShown},  // bits 11 ... 0
    {"Label221", K::Label, "GroupBox10", "Messaggio di errore", kShown},
    {"Label258", K::Label, "GroupBox10", "Possibile problema su Mx", kHidden},
    {"SpeedButton11", K::SpeedButton, "GroupBox10", "azzera errori", kShown},

    // Work panel: firmware upgrade.
    {"Upgrade_Firmware", K::Panel, "", "", kShown},
    // Entering the panel hides the others for the rest of the run; the panel says so.
    {"Label302", K::Label, "Upgrade_Firmware",
     "Gli altri pannelli restano nascosti fino al riavvio del programma", kShown},
    {"GroupBox23", K::GroupBox, "Upgrade_Firmware", "", kShown},
    {"Button4", K::Button, "GroupBox23", "Seleziona file da trasferire", kShown},
    {"Button5", K::Button, "GroupBox23", "Trasferisci file", kShown},
    {"Label165", K::Label, "GroupBox23", "File selezionato :", kShown},
    {"Label166", K::Label, "GroupBox23", "", kHidden},
    {"GroupBox22", K::GroupBox, "Upgrade_Firmware", "", kHidden},
    {"ProgressBar2", K::ProgressBar, "GroupBox22", "", kShown},
    {"Label169", K::Label, "GroupBox22", "0%", kShown},
    {"Label170", K::Label, "GroupBox22", "100%", kShown},
    {"Label171", K::Label, "GroupBox22", "Aggiornamento flash in corso", kShown},
    {"Label174", K::Label, "GroupBox22", "0", kShown},
    {"Label172", K::Label, "GroupBox22", "%", kShown},
    {"Label173", K::Label, "GroupBox22", "Completato", kShown},
    {"Label270", K::Label, "GroupBox22", "", kShown},  // records sent of the total
    {"Memo1", K::Memo, "Upgrade_Firmware", "", kReadOnly},
    {"Label175", K::Label, "Upgrade_Firmware", "Trasferimento completato con successo", kHidden},
    {"Label182", K::Label, "Upgrade_Firmware", "Chiudere e rilanciare il programma", kHidden},
    {"Button6", K::Button, "Upgrade_Firmware", "ok", kHidden},
};

// The drop-down lists, each keyed by its combo box's name. Each box's design text in kControls is
// one of its own items (9600, 8, even, 1, 0 (CW)), so a changed list should keep that text among
// its items. ComboBox4 and ComboBox5 end with an empty item. ComboBox1, the COM box, has no row
// here, so the design gives it the text COM1 and no list at all.
const ItemsDesign kItems[] = {
    {"ComboBox3", {"9600", "19200"}},         {"ComboBox4", {"5", "6", "7", "8", ""}},
    {"ComboBox5", {"even", "odd", "no", ""}}, {"ComboBox6", {"1", "2"}},
    {"ComboBox8", {"0 (CW)", "1 (CCW)"}},
};

// Pictures by control name, from the names in operation/PictureNames.h. SpeedButton4, SpeedButton5
// and SpeedButton6 start released, off and idle. Image1, Image2, Image14 and Image15 sit on the
// never-shown message monitor panel and keep the stop picture both released and held and the
// emergency picture both on and off, so both looks of those buttons are at hand. Image22 and
// Image23 put the Italian and British flags into GroupBox20 on the serial configuration panel.
constexpr PictureDesign kPictures[] = {
    {"Image22", kPictureFlagItaly},         {"Image23", kPictureFlagUnitedKingdom},
    {"SpeedButton1", kPictureJogPlus},      {"SpeedButton2", kPictureJogMinus},
    {"SpeedButton3", kPictureStart},        {"SpeedButton4", kPictureStopReleased},
    {"SpeedButton5", kPictureEmergencyOff}, {"SpeedButton6", kPictureAlarmResetIdle},
    {"Image1", kPictureStopReleased},       {"Image2", kPictureStopHeld},
    {"Image14", kPictureEmergencyOn},       {"Image15", kPictureEmergencyOff},
};

// The design's only hint: the alarm reset button, whose design caption is "reset allarmi OFF",
// asks the user to check the emergency button.
constexpr HintDesign kHints[] = {
    {"SpeedButton6", "verificare pulsante emergenza ON"},
};

// ProgressBar2's numbers 0, 100 and 0 match the "0%" and "100%" labels at its two ends and the "0"
// reading in Label174 beside the "%" sign, all in GroupBox22, which the design hides.
constexpr RangeDesign kRanges[] = {
    {"ProgressBar2", 0, 100, 0},
};

// The open dialogs set must-exist and the save dialogs set ask-to-overwrite, never both.
// OpenDialog1 and SaveDialog1 handle .prg program files and both start in c:. SaveDialog2 and
// OpenDialog3 handle the TOML parameter files that kControls names as the file written and the
// file compared. OpenDialog2 picks .bin files. The last three leave the starting folder empty.
constexpr DialogDesign kDialogs[] = {
    // control, default extension, file name, filter, initial folder, must exist, ask to overwrite
    {"OpenDialog1", ".prg", "*.prg", ".prg|*.prg", "c:", true, false},
    {"SaveDialog1", "prg", "", ".prg|*.prg", "c:", false, true},
    {"OpenDialog2", ".bin", "*.bin", ".bin|*.bin", "", true, false},
    {"SaveDialog2", "toml", "", "TOML|*.toml", "", false, true},
    {"OpenDialog3", "toml", "", "TOML|*.toml", "", true, false},
};

// The tab each page control starts on; in kControls PageControl1 holds only TabSheet1 and
// PageControl2 only TabSheet3, so each row names the sole choice.
constexpr PageDesign kPages[] = {
    {"PageControl1", "TabSheet1"},
    {"PageControl2", "TabSheet3"},
};

// Kept equal to the 200 in the control's name Timer_200ms; a different value here would leave the
// name stating the old period.
constexpr int32_t kTimerIntervalMs = 200;

}  // namespace

// Hands out the same static table DeclareForm1 applies, hidden and disabled rows included, in
// declaration order; the span views storage that lasts for the whole run.
std::span<const forms::ControlDesign> Form1Design() {
  return kControls;
}

// Applies every table in one ApplyDesign call, with the window row giving the caption "KV8 Service
// Tool". A new control needs its row in kControls first; any list, picture, hint, range, dialog or
// page row for it names it by the same string.
void DeclareForm1(forms::Form& form) {
  ApplyDesign(form, FormDesign{
                        .window = {"KV8 Service Tool", true, 1028, 698},
                        .controls = kControls,
                        .items = kItems,
                        .pictures = kPictures,
                        .hints = kHints,
                        .ranges = kRanges,
                        .dialogs = kDialogs,
                        .pages = kPages,
                    });
  // Runs after ApplyDesign because the lookup needs the Timer_200ms row already declared into
  // form; renaming that row means renaming it here too.
  form.Get("Timer_200ms").SetInterval(kTimerIntervalMs);
}

}  // namespace kv8::ui
