#include "connection/VariantSetup.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace kv8::connection {
namespace {

enum class Action { Show, Hide, Unchanged };
constexpr Action S = Action::Show;
constexpr Action H = Action::Hide;
constexpr Action U = Action::Unchanged;

struct VariantRow {
  std::initializer_list<std::string_view> controls;  // a lamp or value with the label beside it
  std::array<Action, 5> byVariant;
};

const VariantRow kVariantSetup[] = {
    {{"Shape12", "Label89"}, {S, H, H, H, H}},   // "Watch dog" alarm lamp
    {{"Shape18", "Label147"}, {H, S, H, H, H}},  // "Numero parametro non valido" alarm lamp
    {{"Shape19", "Label167"}, {H, S, H, H, H}},  // "Scrittura su param ro" alarm lamp
    {{"Label96", "Label80"}, {S, H, S, H, H}},   // baud-rate DIP switch (reserved data)
    {{"Label155", "Label81"}, {S, H, S, S, H}},  // node-id DIP switch (reserved data)
    {{"GroupBox3"}, {U, S, S, U, U}},            // motion commands
    {{"CheckBox3"}, {S, H, H, H, H}},            // "Watch dog"
    {{"CheckBox14"}, {H, S, S, S, S}},           // "Controllo da PC"
    {{"GroupBox24"}, {S, S, S, S, S}},           // jog step (parameters)
};

constexpr std::string_view kManualButtons[] = {
    "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
    "SpeedButton6", "SpeedButton7", "SpeedButton8", "SpeedButton9", "SpeedButton37",
};

constexpr std::string_view kManualEntries[] = {
    "Label18", "Edit3",  "Edit4",     "Edit5",     "Edit6",      "Edit7",      "Edit8",
    "Edit11",  "Edit12", "Edit14",    "Edit15",    "Edit16",     "Edit17",     "Edit18",
    "Edit19",  "Edit20", "CheckBox6", "ComboBox8", "CheckBox12", "CheckBox16",
};

}  // namespace

void ApplyVariantSetup(forms::Application& application, int variant) {
  if (variant < 0 || variant > 4) return;
  for (const VariantRow& row : kVariantSetup) {
    const Action action = row.byVariant[static_cast<size_t>(variant)];
    if (action == Action::Unchanged) continue;
    for (std::string_view name : row.controls) {
      application.Get(name).SetVisible(action == Action::Show);
    }
  }
  EnableManualControls(application, variant == 0);
}

void EnableManualControls(forms::Application& application, bool enable) {
  for (std::string_view name : kManualButtons)
    application.Get(name).SetEnabled(enable);
  for (std::string_view name : kManualEntries)
    application.Get(name).SetVisible(enable);
  // Disabled only where the drive ignores commands without PC control, "Salva Parametri" among
  // them: the parameter panel says what turns it on.
  application.Get("Label320").SetVisible(!enable);
}

}  // namespace kv8::connection
