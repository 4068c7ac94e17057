// What the user does: clicks, keys, typing, dialogs, the error box, and files put in place.
#include <filesystem>
#include <fstream>

#include "scenario/ScenarioExecution.h"

namespace kv8::scenario {
namespace {

using forms::UiEvent;

// The event as a scenario line would write it, for the trace.
std::string Describe(const UiEvent& event) {
  // The text begins with the event kind's name and the control. Key presses add `enter` or the
  // quoted character, checks add on or off, and the four text-carrying kinds add their quoted
  // text.
  std::string text = std::string(forms::UiEventKindName(event.kind)) + " " + event.control;
  switch (event.kind) {
    case forms::UiEventKind::KeyPress:
      return text +
             (event.key == forms::kEnterKey ? " enter" : " " + Quoted(std::string(1, event.key)));
    case forms::UiEventKind::Check:
      return text + (event.on ? " on" : " off");
    case forms::UiEventKind::TypeText:
    case forms::UiEventKind::EditText:
    case forms::UiEventKind::Select:
    case forms::UiEventKind::DialogAccept:
      return text + " " + Quoted(event.text);
    default:
      return text;
  }
}

}  // namespace

// Stopped tool: the event is traced as ignored and the line does not fail. File dialogs are not
// checked for being shown or usable; any other control must be both, or the event is only traced
// as ignored. A dispatch that reports failure fails the line.
void ScenarioExecution::UserEvent(const UiEvent& event) {
  RequireStarted();
  forms::Application& application = world_.Tool().application;
  if (world_.Tool().loop.Stopped()) {
    // The main window has been closed: the tool is gone and nothing reaches it.
    TraceLine(Describe(event) + " (the tool has stopped: ignored)");
    return;
  }
  forms::Control& control = application.Get(event.control);
  const bool nonVisual = forms::IsFileDialog(control.Kind());
  forms::Form& form = application.FormOf(control);
  if (!nonVisual && (!form.Showing(control) || !form.Usable(control))) {
    // The user cannot reach it: nothing happens.
    TraceLine(Describe(event) + " (not reachable: ignored)");
    return;
  }
  TraceLine(Describe(event));
  // The box text is saved before dispatch. A box is traced only when it is shown with a text
  // different from this one, so a box already showing the same text is not traced again.
  const std::string boxBefore = application.ErrorBoxText();
  // The reason names the control already.
  const forms::DispatchResult result = application.Dispatch(event);
  if (!result) Fail(result.reason);
  if (application.ErrorBoxShown() && application.ErrorBoxText() != boxBefore) {
    TraceLine("errorbox " + Quoted(application.ErrorBoxText()));
  }
}

void ScenarioExecution::Click(const Args& args) {
  UserEvent(UiEvent::Click(Arg(args, 0, "control").text));
}

void ScenarioExecution::Press(const Args& args) {
  UserEvent(UiEvent::MouseDown(Arg(args, 0, "control").text));
}

void ScenarioExecution::Release(const Args& args) {
  UserEvent(UiEvent::MouseUp(Arg(args, 0, "control").text));
}

void ScenarioExecution::DropDown(const Args& args) {
  UserEvent(UiEvent::DropDown(Arg(args, 0, "control").text));
}

void ScenarioExecution::Type(const Args& args) {
  UserEvent(UiEvent::Type(Arg(args, 0, "control").text, Arg(args, 1, "text").text));
}

// Bare `enter` sends the Enter key, and a quoted single character sends that character. A quoted
// "enter" has five characters and is refused, as is a bare letter.
void ScenarioExecution::Key(const Args& args) {
  const std::string& control = Arg(args, 0, "control").text;
  const Token& key = Arg(args, 1, "key");
  if (!key.quoted && key.text == "enter") {
    UserEvent(UiEvent::Key(control, forms::kEnterKey));
  } else if (key.quoted && key.text.size() == 1) {
    UserEvent(UiEvent::Key(control, key.text[0]));
  } else {
    Fail("a key is enter or one character in quotes");
  }
}

void ScenarioExecution::Leave(const Args& args) {
  UserEvent(UiEvent::Leave(Arg(args, 0, "control").text));
}

void ScenarioExecution::Select(const Args& args) {
  UserEvent(UiEvent::Select(Arg(args, 0, "control").text, Arg(args, 1, "item").text));
}

void ScenarioExecution::Check(const Args& args) {
  UserEvent(UiEvent::Check(Arg(args, 0, "control").text, OnOff(Arg(args, 1, "on or off"))));
}

void ScenarioExecution::Expand(const Args& args) {
  UserEvent(UiEvent::Expand(Arg(args, 0, "control").text));
}

void ScenarioExecution::Collapse(const Args& args) {
  UserEvent(UiEvent::Collapse(Arg(args, 0, "control").text));
}

void ScenarioExecution::Close(const Args& args) {
  UserEvent(UiEvent::CloseWindow(Arg(args, 0, "window").text));
}

// Accepting a dialog gives it a path resolved through the world, the same way `file` and `expect
// file` resolve theirs.
void ScenarioExecution::Dialog(const Args& args) {
  const std::string& dialog = Arg(args, 0, "dialog").text;
  const std::string& answer = Arg(args, 1, "accept or cancel").text;
  if (answer == "accept") {
    UserEvent(
        UiEvent::DialogAccept(dialog, world_.ResolvePath(Arg(args, 2, "path").text).string()));
  } else if (answer == "cancel") {
    UserEvent(UiEvent::DialogCancel(dialog));
  } else {
    Fail("expected accept or cancel, got " + answer);
  }
}

// The close is dispatched straight to the application, bypassing UserEvent, so it has no
// reachability check and writes no trace line.
void ScenarioExecution::ErrorBox(const Args& args) {
  RequireStarted();
  if (Arg(args, 0, "close").text != "close") Fail("expected errorbox close");
  const forms::DispatchResult result = world_.Tool().application.Dispatch(UiEvent::ErrorBoxClose());
  if (!result) Fail(result.reason);
}

// The parent directories are created first, and there is no start check, so files can be put in
// place before `start`. An existing file is truncated.
void ScenarioExecution::File(const Args& args) {
  const std::filesystem::path path = world_.ResolvePath(Arg(args, 0, "path").text);
  std::filesystem::create_directories(path.parent_path());
  // `text "…"` writes the string as it stands, escapes resolved: a text file to read.
  if (Arg(args, 1, "hex, repeat or text").text == "text") {
    const std::string& text = Arg(args, 2, "text").text;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Fail("cannot write " + Quoted(path.string()));
    return;
  }
  // `repeat N` writes the bytes N times over: a file too large to spell out.
  int64_t times = 1;
  // `at` is the index of the word `hex`: 1 normally, or 3 after `repeat N`. The hex bytes start
  // just after it.
  size_t at = 1;
  if (Arg(args, 1, "hex or repeat").text == "repeat") {
    times = Number(Arg(args, 2, "count"));
    if (times < 0) Fail("a negative repeat count");
    at = 3;
  }
  if (Arg(args, at, "hex").text != "hex") Fail("expected file \"path\" [repeat N] hex \"bytes\"");
  const std::vector<uint8_t> bytes =
      ParseHexBytes(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The bytes are written `times` times. With repeat 3 and two bytes, the file holds six bytes;
  // repeat 0 leaves it empty.
  for (int64_t i = 0; i < times; ++i) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  if (!out) Fail("cannot write " + Quoted(path.string()));
}

}  // namespace kv8::scenario
