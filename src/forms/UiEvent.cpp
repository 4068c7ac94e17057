/*
 * Builds UiEvent values through one factory per user action and names each kind for messages.
 * Every factory goes through Make, which sets kind, control and text and leaves key at 0 and on at
 * false. The factories that need key or on set that field afterwards. UiEventKindName searches
 * kEventKindNames from the front for the kind's name.
 */
#include "forms/UiEvent.h"

#include <array>
#include <utility>

namespace kv8::forms {
namespace {

// text defaults to empty for the kinds that carry no text.
UiEvent Make(UiEventKind kind, std::string control, std::string text = {}) {
  UiEvent event;
  event.kind = kind;
  event.control = std::move(control);
  event.text = std::move(text);
  return event;
}

// Several names hold a space ("dialog accept", "errorbox close"), so a reader of these names
// cannot split on spaces and expect one word per kind.
constexpr std::array<std::pair<UiEventKind, std::string_view>, 17> kEventKindNames{{
    {UiEventKind::Click, "click"},
    {UiEventKind::MouseDown, "press"},
    {UiEventKind::MouseUp, "release"},
    {UiEventKind::KeyPress, "key"},
    {UiEventKind::TypeText, "type"},
    {UiEventKind::EditText, "edit"},
    {UiEventKind::Leave, "leave"},
    {UiEventKind::Select, "select"},
    {UiEventKind::Check, "check"},
    {UiEventKind::Expand, "expand"},
    {UiEventKind::Collapse, "collapse"},
    {UiEventKind::DialogAccept, "dialog accept"},
    {UiEventKind::DialogCancel, "dialog cancel"},
    {UiEventKind::ErrorBoxClose, "errorbox close"},
    {UiEventKind::CloseWindow, "close"},
    {UiEventKind::DropDown, "dropdown"},
    {UiEventKind::FileWritten, "written"},
}};

}  // namespace

UiEvent UiEvent::Click(std::string control) {
  return Make(UiEventKind::Click, std::move(control));
}

UiEvent UiEvent::MouseDown(std::string control) {
  return Make(UiEventKind::MouseDown, std::move(control));
}

UiEvent UiEvent::MouseUp(std::string control) {
  return Make(UiEventKind::MouseUp, std::move(control));
}

// No kind of its own: a MouseUp with on set marks the release away from the control, and
// UiEventKindName gives "release" for both.
UiEvent UiEvent::MouseUpElsewhere(std::string control) {
  UiEvent event = Make(UiEventKind::MouseUp, std::move(control));
  event.on = true;
  return event;
}

// The key is one char, so kEnterKey (13) and kBackspaceKey (8) go through the same field as
// printable characters.
UiEvent UiEvent::Key(std::string control, char key) {
  UiEvent event = Make(UiEventKind::KeyPress, std::move(control));
  event.key = key;
  return event;
}

UiEvent UiEvent::Type(std::string control, std::string text) {
  return Make(UiEventKind::TypeText, std::move(control), std::move(text));
}

UiEvent UiEvent::Edit(std::string control, std::string text) {
  return Make(UiEventKind::EditText, std::move(control), std::move(text));
}

UiEvent UiEvent::Leave(std::string control) {
  return Make(UiEventKind::Leave, std::move(control));
}

UiEvent UiEvent::Select(std::string control, std::string item) {
  return Make(UiEventKind::Select, std::move(control), std::move(item));
}

// on holds the state the user wants the box to reach, not the state it has now.
UiEvent UiEvent::Check(std::string control, bool on) {
  UiEvent event = Make(UiEventKind::Check, std::move(control));
  event.on = on;
  return event;
}

UiEvent UiEvent::Expand(std::string control) {
  return Make(UiEventKind::Expand, std::move(control));
}

UiEvent UiEvent::Collapse(std::string control) {
  return Make(UiEventKind::Collapse, std::move(control));
}

// The dialog's name goes in control and the chosen path in text.
UiEvent UiEvent::DialogAccept(std::string dialog, std::string path) {
  return Make(UiEventKind::DialogAccept, std::move(dialog), std::move(path));
}

UiEvent UiEvent::DialogCancel(std::string dialog) {
  return Make(UiEventKind::DialogCancel, std::move(dialog));
}

UiEvent UiEvent::ErrorBoxClose() {
  // control stays empty: the box on top is meant, not a named control.
  return Make(UiEventKind::ErrorBoxClose, {});
}

UiEvent UiEvent::CloseWindow(std::string form) {
  return Make(UiEventKind::CloseWindow, std::move(form));
}

UiEvent UiEvent::DropDown(std::string control) {
  return Make(UiEventKind::DropDown, std::move(control));
}

// on records whether the write succeeded, and the path goes in text.
UiEvent UiEvent::FileWritten(std::string control, std::string path, bool written) {
  UiEvent event = Make(UiEventKind::FileWritten, std::move(control), std::move(path));
  event.on = written;
  return event;
}

std::string_view UiEventKindName(UiEventKind kind) {
  for (const auto& [value, name] : kEventKindNames) {
    if (value == kind) return name;
  }
  // Reached only for a kind value not in the table.
  return "?";
}

}  // namespace kv8::forms
