#pragma once

#include <string_view>

namespace kv8::forms {

// The component classes of the form library that the two windows use.
enum class ControlKind {
  Form,
  Label,
  Edit,
  ComboBox,
  CheckBox,
  Button,
  SpeedButton,
  Shape,  // a circular shape used as a lamp
  GroupBox,
  Panel,
  CategoryPanel,
  CategoryPanelGroup,
  PageControl,
  TabSheet,
  ProgressBar,
  Memo,
  Image,
  Animate,
  OpenDialog,
  SaveDialog,
  Timer,
  Chart,  // the trend's plot
  // A read-only table: its Lines are the rows, the first the column titles, cells separated by a
  // tab.
  StringGrid,
};

std::string_view ControlKindName(ControlKind kind);

bool IsFileDialog(ControlKind kind);
// Edits and combo boxes: the controls whose text the user types.
bool IsTextEntry(ControlKind kind);
// Controls that take the keyboard focus when clicked or typed into. Speed buttons, images, labels
// and shapes never take it, so clicking them runs no exit handler of the focused edit.
bool TakesFocus(ControlKind kind);

}  // namespace kv8::forms
