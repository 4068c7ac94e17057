// The message log window TForm2, as the designer left it; its captions are the same in both
// languages. Its file dialog saves: the log is usually written to a new file.
#include "ui/DesignExtras.h"
#include "ui/Unit2.h"

namespace kv8::ui {
namespace {

using forms::ControlDesign;
using forms::kHidden;
using forms::kShown;
using K = forms::ControlKind;

constexpr ControlDesign kUnit2Controls[] = {
    {"SpeedButton1", K::SpeedButton, "", "View Msg", kShown},
    {"SpeedButton9", K::SpeedButton, "", "Save to file", kShown},
    {"SpeedButton22", K::SpeedButton, "", "Start saving ", kShown},
    {"OpenDialog3", K::SaveDialog, "", "", kShown},
    {"Memo1", K::Memo, "", "", kShown},
    {"Label1", K::Label, "", "0", kShown},
    {"ProgressBar2", K::ProgressBar, "", "", kShown},
    {"Label2", K::Label, "", "100", kShown},
    {"Animate1", K::Animate, "", "", kHidden},  // the system's file-copy animation
    // The last note about the log file, which the traffic in the memo would scroll away.
    {"Label300", K::Label, "", "", kShown},
};

constexpr RangeDesign kUnit2Ranges[] = {
    {"ProgressBar2", 0, 100, 0},
};

constexpr DialogDesign kUnit2Dialogs[] = {
    {"OpenDialog3", ".txt", "*.txt", ".txt|*.txt", "c:", false, true},
};

}  // namespace

std::span<const forms::ControlDesign> Form2Design() {
  return kUnit2Controls;
}

void DeclareForm2(forms::Form& form) {
  ApplyDesign(form, FormDesign{
                        .window = {"Form2", false, 589, 391},
                        .controls = kUnit2Controls,
                        .items = {},
                        .pictures = {},
                        .hints = {},
                        .ranges = kUnit2Ranges,
                        .dialogs = kUnit2Dialogs,
                        .pages = {},
                    });
}

}  // namespace kv8::ui
