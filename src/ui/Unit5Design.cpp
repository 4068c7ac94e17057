// The events window. Its grid holds the events newest first under a row of column titles: time,
// kind, code, text, old and new value, port, node, model, hardware and software.
#include "ui/DesignExtras.h"
#include "ui/Unit5.h"

namespace kv8::ui {
namespace {

using forms::ControlDesign;
using forms::kShown;
using K = forms::ControlKind;

constexpr ControlDesign kUnit5Controls[] = {
    // Which kind of event the table shows; the first item shows every kind.
    {"Label2", K::Label, "", "Tipo", kShown},
    {"ComboBox1", K::ComboBox, "", "", kShown},
    {"Button1", K::Button, "", "Esporta CSV", kShown},
    {"StringGrid1", K::StringGrid, "", "", kShown},
    {"SaveDialog1", K::SaveDialog, "", "", kShown},
    // The day's file that could not be written, and the outcome of the last export.
    {"Label1", K::Label, "", "", kShown},
};

constexpr DialogDesign kUnit5Dialogs[] = {
    {"SaveDialog1", "csv", "", "CSV|*.csv", "", false, true},
};

}  // namespace

std::span<const forms::ControlDesign> Form5Design() {
  return kUnit5Controls;
}

void DeclareForm5(forms::Form& form) {
  ApplyDesign(form, FormDesign{
                        .window = {"Eventi", false, 900, 480},
                        .controls = kUnit5Controls,
                        .items = {},
                        .pictures = {},
                        .hints = {},
                        .ranges = {},
                        .dialogs = kUnit5Dialogs,
                        .pages = {},
                    });
}

}  // namespace kv8::ui
