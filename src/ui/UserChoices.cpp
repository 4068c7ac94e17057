/*
 * Reads and restores the user's last connection settings, node, language and fast-link tick
 * through the main window's controls, whose names are kept here once. CurrentUserChoices fills
 * every field from what the controls show now. ApplyUserChoices writes back only the fields that
 * hold a value and pass their check, so the rest keep their start-up values.
 */
#include "ui/UserChoices.h"

#include <algorithm>

#include "platform/NumberText.h"
#include "ui/Language.h"

namespace kv8::ui {
namespace {

// Index i here pairs with lineSettings[i] in UserChoices, so this order must stay baud rate, byte
// size, parity, stop bits.
constexpr std::array<std::string_view, 4> kLineSettingBoxes = {
    "ComboBox3",  // "Baud Rate"
    "ComboBox4",  // "Byte Size"
    "ComboBox5",  // "Parity"
    "ComboBox6",  // "Stop bits"
};
constexpr std::string_view kPortBox = "ComboBox1";       // "COM"
constexpr std::string_view kNodeEdit = "Edit1";          // "Node Id"
constexpr std::string_view kFastLinkBox = "CheckBox17";  // "Collegamento veloce"
// The node edit takes digits only; a Modbus slave address has at most three.
constexpr uint32_t kHighestNode = 247;

// Empty text never counts as offered, even if the box lists an empty item.
bool Offers(const forms::Control& box, const std::string& text) {
  return !text.empty() && std::ranges::find(box.Items(), text) != box.Items().end();
}

}  // namespace

UserChoices CurrentUserChoices(Tool& tool) {
  forms::Application& application = tool.application;
  UserChoices choices;
  choices.port = application.Get(kPortBox).Text();
  for (size_t i = 0; i < kLineSettingBoxes.size(); ++i)
    choices.lineSettings[i] = application.Get(kLineSettingBoxes[i]).Text();
  choices.node = application.Get(kNodeEdit).Text();
  choices.language = tool.language.UiLanguage;
  choices.fastLink = application.Get(kFastLinkBox).Checked();
  return choices;
}

void ApplyUserChoices(Tool& tool, const UserChoices& choices) {
  forms::Application& application = tool.application;
  if (choices.port && !choices.port->empty()) application.Get(kPortBox).SetText(*choices.port);
  for (size_t i = 0; i < kLineSettingBoxes.size(); ++i) {
    forms::Control& box = application.Get(kLineSettingBoxes[i]);
    if (choices.lineSettings[i] && Offers(box, *choices.lineSettings[i]))
      box.SetText(*choices.lineSettings[i]);
  }
  // A node is set only if it parses as an unsigned number within kHighestNode; otherwise the edit
  // keeps its start-up text.
  if (choices.node && platform::ParseUnsignedNumberText(*choices.node, kHighestNode))
    application.Get(kNodeEdit).SetText(*choices.node);
  // Only kEnglish runs Image23Click; kItalian, any other value and no value leave the start-up
  // language.
  if (choices.language == kEnglish) application.RunGuarded([&tool] { tool.Image23Click(); });
  if (choices.fastLink) {
    forms::Control& box = application.Get(kFastLinkBox);
    // The remembered value is copied into the lambda, so choices need not outlive the call.
    application.RunGuarded([&box, fast = *choices.fastLink] { box.SetChecked(fast); });
  }
}

}  // namespace kv8::ui
