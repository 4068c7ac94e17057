// The form library behaviour of the controls for user input, as the logic relies on it.
#include <algorithm>

#include "forms/Application.h"
#include "forms/ControlKind.h"

namespace kv8::forms {
namespace {

DispatchResult NotApplied(const Control& control, std::string why) {
  return {false, control.QualifiedName() + ": " + std::move(why)};
}

void Run(const std::function<void()>& handler) {
  if (handler) handler();
}

// What a completed click does beyond the mouse handlers: a check box toggles (and its state
// change runs its click handler), a category header opens or closes, anything else clicks.
void ClickAction(Control& control) {
  switch (control.Kind()) {
    case ControlKind::CheckBox:
      control.SetChecked(!control.Checked());
      break;
    case ControlKind::CategoryPanel:
      control.SetCollapsed(!control.Collapsed());
      break;
    default:
      Run(control.handlers.onClick);
  }
}

void FocusIfTaken(Application& app, Control& control) {
  if (TakesFocus(control.Kind())) app.MoveFocus(control);
}

// The text becomes `text` by the user's doing. An edit runs its change handler on any change of
// its text; a combo box runs it for the user's changes only, so it runs here.
void UserEditsTo(Control& control, std::string text) {
  if (control.Text() == text) return;
  control.SetText(std::move(text));
  if (control.Kind() == ControlKind::ComboBox) Run(control.handlers.onChange);
}

void DropLastCharacter(std::string& text) {
  // UTF-8: continuation bytes go with the byte that leads them.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
    text.pop_back();
  }
  if (!text.empty()) text.pop_back();
}

// A character that reached the entry field after the key handlers. `replacing`: the whole text
// is selected, so an accepted character replaces it. Returns whether the text took it.
bool TypeCharacter(Control& control, char key, bool replacing) {
  if (control.ReadOnly()) return false;
  std::string text = replacing ? std::string() : control.Text();
  const auto byte = static_cast<unsigned char>(key);
  if (key == kBackspaceKey) {
    DropLastCharacter(text);
  } else if (byte < 0x20) {
    return false;  // Enter and other control characters leave a one-line field unchanged
  } else {
    // The form library's digits-only edit refuses every other character the user types.
    if (control.NumbersOnly() && (key < '0' || key > '9')) return false;
    if (control.MaxLength() > 0 && text.size() >= static_cast<size_t>(control.MaxLength())) {
      return false;
    }
    text += key;
  }
  UserEditsTo(control, std::move(text));
  return true;
}

// A key goes to the key handler first, which may change it or swallow it (0).
void PressKey(Control& control, char key, bool& replacing) {
  if (control.handlers.onKeyPress) control.handlers.onKeyPress(key);
  if (key == 0 || !IsTextEntry(control.Kind())) return;
  if (TypeCharacter(control, key, replacing)) replacing = false;
}

DispatchResult Apply(Application& app, Control& control, const UiEvent& event) {
  const ControlKind kind = control.Kind();
  switch (event.kind) {
    case UiEventKind::Click:
      FocusIfTaken(app, control);
      Run(control.handlers.onMouseDown);
      Run(control.handlers.onMouseUp);
      ClickAction(control);
      return {};
    case UiEventKind::MouseDown:
      FocusIfTaken(app, control);
      control.SetMouseHeld(true);
      Run(control.handlers.onMouseDown);
      return {};
    case UiEventKind::MouseUp: {
      const bool held = control.MouseHeld();
      control.SetMouseHeld(false);
      Run(control.handlers.onMouseUp);
      // The form library clicks only when the button comes up over the control it went down on.
      if (held && !event.on) ClickAction(control);
      return {};
    }
    case UiEventKind::KeyPress: {
      FocusIfTaken(app, control);
      bool replacing = false;  // the caret stands at the end of the text
      PressKey(control, event.key, replacing);
      return {};
    }
    case UiEventKind::TypeText: {
      if (!IsTextEntry(kind)) return NotApplied(control, "not an edit or combo box");
      FocusIfTaken(app, control);
      if (event.text.empty()) {
        UserEditsTo(control, std::string());
        return {};
      }
      bool replacing = true;  // typing over the whole text
      for (char key : event.text)
        PressKey(control, key, replacing);
      return {};
    }
    case UiEventKind::EditText:
      // A plot's text is the time range the user's view shows; nothing runs when it changes.
      if (kind == ControlKind::Chart) {
        control.SetText(event.text);
        return {};
      }
      if (!IsTextEntry(kind)) return NotApplied(control, "not an edit or combo box");
      FocusIfTaken(app, control);
      UserEditsTo(control, event.text);
      return {};
    case UiEventKind::Leave:
      app.LeaveFocus(control);
      return {};
    case UiEventKind::Select: {
      if (kind != ControlKind::ComboBox) return NotApplied(control, "not a combo box");
      const auto& items = control.Items();
      auto found = std::find(items.begin(), items.end(), event.text);
      if (found == items.end()) return NotApplied(control, "no item \"" + event.text + "\"");
      FocusIfTaken(app, control);
      control.SetItemIndex(static_cast<int32_t>(found - items.begin()));
      // The form library's order for a selection: the text follows the item, then the click
      // handler, then the change handler.
      Run(control.handlers.onClick);
      Run(control.handlers.onChange);
      return {};
    }
    case UiEventKind::DropDown:
      if (kind != ControlKind::ComboBox) return NotApplied(control, "not a combo box");
      Run(control.handlers.onDropDown);
      return {};
    case UiEventKind::Check:
      if (kind != ControlKind::CheckBox) return NotApplied(control, "not a check box");
      if (control.Checked() == event.on) return {};  // no click at all
      FocusIfTaken(app, control);
      Run(control.handlers.onMouseDown);
      Run(control.handlers.onMouseUp);
      ClickAction(control);
      return {};
    case UiEventKind::Expand:
      if (kind != ControlKind::CategoryPanel) return NotApplied(control, "not a category header");
      if (!control.Collapsed()) return NotApplied(control, "the header is already expanded");
      control.SetCollapsed(false);
      return {};
    case UiEventKind::Collapse:
      if (kind != ControlKind::CategoryPanel) return NotApplied(control, "not a category header");
      if (control.Collapsed()) return NotApplied(control, "the header is already collapsed");
      control.SetCollapsed(true);
      return {};
    case UiEventKind::DialogAccept:
      if (!IsFileDialog(kind)) return NotApplied(control, "not a file dialog");
      if (!control.AcceptDialog(event.text)) return NotApplied(control, "the dialog is not open");
      return {};
    case UiEventKind::DialogCancel:
      if (!IsFileDialog(kind)) return NotApplied(control, "not a file dialog");
      if (!control.CancelDialog()) return NotApplied(control, "the dialog is not open");
      return {};
    case UiEventKind::CloseWindow:
      if (kind != ControlKind::Form) return NotApplied(control, "not a window");
      if (!control.Visible()) return NotApplied(control, "the window is not open");
      Run(control.handlers.onClose);
      control.SetVisible(false);
      return {};
    case UiEventKind::FileWritten:
      if (kind != ControlKind::Chart) return NotApplied(control, "not a plot");
      if (control.handlers.onFileWritten) control.handlers.onFileWritten(event.text, event.on);
      return {};
    case UiEventKind::ErrorBoxClose:
      break;
  }
  return NotApplied(control, "event does not apply");
}

}  // namespace

DispatchResult Application::Dispatch(const UiEvent& event) {
  if (event.kind == UiEventKind::ErrorBoxClose) {
    if (CloseErrorBox()) return {};
    return {false, "no error box is shown"};
  }
  Control& control = Get(event.control);
  DispatchResult result;
  RunGuarded([&] { result = Apply(*this, control, event); });
  return result;
}

}  // namespace kv8::forms
