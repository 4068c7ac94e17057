#pragma once

#include <string>
#include <string_view>

namespace kv8::forms {

// What the user does, as a value the GUI thread posts to the tool thread (or a scenario runs).
enum class UiEventKind {
  Click,          // mouse down, up and click; a check box toggles, a category header toggles
  MouseDown,      // mouse button down on the control
  MouseUp,        // mouse button up; after a MouseDown on the same control, and over it, it also
                  // clicks (`on` set: released elsewhere, or the hold ended without the mouse)
  KeyPress,       // one character typed into the control (13 is Enter)
  TypeText,       // the user replaces the text by typing `text`, character by character
  EditText,       // the text becomes `text` by an edit in place (paste, delete): no key handlers
  Leave,          // the focus leaves the control
  Select,         // the user picks the combo box item `text`
  Check,          // the user clicks the check box when its state differs from `on`
  Expand,         // the user clicks a collapsed category header
  Collapse,       // the user clicks an expanded category header
  DialogAccept,   // the user accepts the file dialog with the path `text`
  DialogCancel,   // the user cancels the file dialog
  ErrorBoxClose,  // the user closes the error box shown on top
  CloseWindow,    // the user closes the window `control` by its close box
  DropDown,       // the user opens the combo box's list
  FileWritten,    // the front end wrote the file the control's `filename` named (`on`), or could
                  // not; `text` is its path
};

struct UiEvent {
  UiEventKind kind = UiEventKind::Click;
  std::string control;  // "Button1", "Form2.Memo1"; empty for ErrorBoxClose
  std::string text;
  char key = 0;
  bool on = false;

  static UiEvent Click(std::string control);
  static UiEvent MouseDown(std::string control);
  static UiEvent MouseUp(std::string control);
  // The hold ends away from the control: the up handler runs, the click does not.
  static UiEvent MouseUpElsewhere(std::string control);
  static UiEvent Key(std::string control, char key);
  static UiEvent Type(std::string control, std::string text);
  static UiEvent Edit(std::string control, std::string text);
  static UiEvent Leave(std::string control);
  static UiEvent Select(std::string control, std::string item);
  static UiEvent Check(std::string control, bool on);
  static UiEvent Expand(std::string control);
  static UiEvent Collapse(std::string control);
  static UiEvent DialogAccept(std::string dialog, std::string path);
  static UiEvent DialogCancel(std::string dialog);
  static UiEvent ErrorBoxClose();
  static UiEvent CloseWindow(std::string form);
  static UiEvent DropDown(std::string control);
  static UiEvent FileWritten(std::string control, std::string path, bool written);
};

inline constexpr char kEnterKey = 13;
inline constexpr char kBackspaceKey = 8;

std::string_view UiEventKindName(UiEventKind kind);

}  // namespace kv8::forms
