// The compare window. Its grid holds one row per parameter of the file under a row of column
// titles: caption, name, the drive's value, the file's value, Min, Max, unit, the marks and,
// after "Scrivi differenze", what became of the parameter.
#include "ui/DesignExtras.h"
#include "ui/Unit4.h"

namespace kv8::ui {
namespace {

using forms::ControlDesign;
using forms::kHidden;
using forms::kShown;
using K = forms::ControlKind;

constexpr ControlDesign kUnit4Controls[] = {
    // The file compared.
    {"Label1", K::Label, "", "", kShown},
    // Model, variant or software of the file that differ from the drive's, and what that means.
    {"Label2", K::Label, "", "", kHidden},
    {"StringGrid1", K::StringGrid, "", "", kShown},
    // A file of another model or variant is restored only when this is ticked.
    {"CheckBox1", K::CheckBox, "", "Scrivi su questo drive un file di un altro modello o variante",
     kHidden},
    // A file value outside the limits shown is written only when this is ticked.
    {"CheckBox2", K::CheckBox, "", "Scrivi anche i valori fuori dai limiti", kHidden},
    {"Button1", K::Button, "", "Scrivi differenze", kShown},
    {"Label3", K::Label, "",
     "Nulla viene salvato in flash: per conservare i valori usare \"Salva Parametri\"", kShown},
    // The outcome of the last restore.
    {"Label4", K::Label, "", "", kHidden},
};

}  // namespace

std::span<const forms::ControlDesign> Form4Design() {
  return kUnit4Controls;
}

void DeclareForm4(forms::Form& form) {
  ApplyDesign(form, FormDesign{
                        .window = {"Confronto parametri", false, 900, 560},
                        .controls = kUnit4Controls,
                        .items = {},
                        .pictures = {},
                        .hints = {},
                        .ranges = {},
                        .dialogs = {},
                        .pages = {},
                    });
}

}  // namespace kv8::ui
