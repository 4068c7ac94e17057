// The trend window. Its plot control carries what the front end draws: the shown series by name
// (Items), the time range in seconds, 0 for all (Interval), whether it follows the newest
// samples (Active: not paused), the visible range "FROM TO" in seconds as the user's view has it
// (Text), the PNG to write (FileName), and the samples themselves as rows (SamplesAdded).
#include "ui/DesignExtras.h"
#include "ui/Unit3.h"

namespace kv8::ui {
namespace {

using forms::ControlDesign;
using forms::kHidden;
using forms::kShown;
using K = forms::ControlKind;

constexpr ControlDesign kUnit3Controls[] = {
    {"Chart1", K::Chart, "", "", kShown},
    // One check box per series, in the order of the trend's series.
    {"GroupBox1", K::GroupBox, "", "Grandezze", kShown},
    {"CheckBox1", K::CheckBox, "GroupBox1", "Posizione [imp]", kShown},
    {"CheckBox2", K::CheckBox, "GroupBox1", "Errore di posizione [imp]", kShown},
    {"CheckBox3", K::CheckBox, "GroupBox1", "Velocità [rpm]", kShown},
    {"CheckBox4", K::CheckBox, "GroupBox1", "Tensione motore [V]", kShown},
    {"CheckBox5", K::CheckBox, "GroupBox1", "Corrente motore [A]", kShown},
    {"CheckBox6", K::CheckBox, "GroupBox1", "Coppia [mNm]", kShown},
    {"CheckBox7", K::CheckBox, "GroupBox1", "Potenza meccanica [W]", kShown},
    {"CheckBox8", K::CheckBox, "GroupBox1", "Duty [%]", kShown},
    {"CheckBox9", K::CheckBox, "GroupBox1", "Tensione concatenata [V]", kShown},
    {"CheckBox10", K::CheckBox, "GroupBox1", "Temperatura elettronica [°C]", kShown},
    {"CheckBox11", K::CheckBox, "GroupBox1", "Temperatura motore [°C]", kShown},
    {"Label1", K::Label, "", "Intervallo", kShown},
    {"ComboBox1", K::ComboBox, "", "60 s", kShown},
    {"SpeedButton1", K::SpeedButton, "", "Pausa", kShown},
    {"SpeedButton2", K::SpeedButton, "", "Cancella", kShown},
    // "Cancella" only asks: the history goes with this one, shown until either is clicked.
    {"SpeedButton6", K::SpeedButton, "", "Conferma: cancella lo storico", kHidden},
    {"SpeedButton3", K::SpeedButton, "", "Esporta CSV", kShown},
    {"SpeedButton4", K::SpeedButton, "", "CSV della vista", kShown},
    {"SpeedButton5", K::SpeedButton, "", "Esporta PNG", kShown},
    {"SaveDialog1", K::SaveDialog, "", "", kShown},  // CSV
    {"SaveDialog2", K::SaveDialog, "", "", kShown},  // PNG
    // The outcome of the last export.
    {"Label2", K::Label, "", "", kShown},
};

const ItemsDesign kUnit3Items[] = {
    {"ComboBox1", {"10 s", "60 s", "10 min", "tutto"}},
};

constexpr DialogDesign kUnit3Dialogs[] = {
    {"SaveDialog1", "csv", "", "CSV|*.csv", "", false, true},
    {"SaveDialog2", "png", "", "PNG|*.png", "", false, true},
};

constexpr const char* kTickedAtStart[] = {"CheckBox1", "CheckBox2", "CheckBox3"};

}  // namespace

std::span<const forms::ControlDesign> Form3Design() {
  return kUnit3Controls;
}

void DeclareForm3(forms::Form& form) {
  ApplyDesign(form, FormDesign{
                        .window = {"Grafico", false, 900, 560},
                        .controls = kUnit3Controls,
                        .items = kUnit3Items,
                        .pictures = {},
                        .hints = {},
                        .ranges = {},
                        .dialogs = kUnit3Dialogs,
                        .pages = {},
                    });
  for (const char* name : kTickedAtStart)
    form.Get(name).SetChecked(true);
}

}  // namespace kv8::ui
