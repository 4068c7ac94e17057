/*
 * Names each control kind after its component class and sorts kinds into the groups the event
 * dispatch needs: file dialogs, fields the user types into, and controls that take the focus.
 * ControlKindName scans a fixed table from the start, and the three predicates are plain
 * comparisons that use no table.
 */
#include "forms/ControlKind.h"

#include <array>
#include <utility>

namespace kv8::forms {
namespace {

constexpr std::array<std::pair<ControlKind, std::string_view>, 23> kKindNames{{
    {ControlKind::Form, "Form"},
    {ControlKind::Label, "Label"},
    {ControlKind::Edit, "Edit"},
    {ControlKind::ComboBox, "ComboBox"},
    {ControlKind::CheckBox, "CheckBox"},
    {ControlKind::Button, "Button"},
    {ControlKind::SpeedButton, "SpeedButton"},
    {ControlKind::Shape, "Shape"},
    {ControlKind::GroupBox, "GroupBox"},
    {ControlKind::Panel, "Panel"},
    {ControlKind::CategoryPanel, "CategoryPanel"},
    {ControlKind::CategoryPanelGroup, "CategoryPanelGroup"},
    {ControlKind::PageControl, "PageControl"},
    {ControlKind::TabSheet, "TabSheet"},
    {ControlKind::ProgressBar, "ProgressBar"},
    {ControlKind::Memo, "Memo"},
    {ControlKind::Image, "Image"},
    {ControlKind::Animate, "Animate"},
    {ControlKind::OpenDialog, "OpenDialog"},
    {ControlKind::SaveDialog, "SaveDialog"},
    {ControlKind::Timer, "Timer"},
    {ControlKind::Chart, "Chart"},
    {ControlKind::StringGrid, "StringGrid"},
}};

}  // namespace

std::string_view ControlKindName(ControlKind kind) {
  for (const auto& [value, name] : kKindNames) {
    if (value == kind) return name;
  }
  // A kind that has no row in kKindNames, such as an enumerator added to the enum but not to the
  // table, reads as "?".
  return "?";
}

bool IsFileDialog(ControlKind kind) {
  return kind == ControlKind::OpenDialog || kind == ControlKind::SaveDialog;
}

bool IsTextEntry(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ComboBox;
}

// Combo boxes and memos count as focus takers, and every kind without a case, speed buttons among
// them, falls to false.
bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::Button:
    case ControlKind::Memo:
      return true;
    default:
      return false;
  }
}

}  // namespace kv8::forms
