#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/ChangeFeed.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/UiEvent.h"

namespace kv8::forms {

// Whether a user event applied. An event that names an existing control but cannot apply to it
// (a collapse of a collapsed header, an answer to a dialog that is not open, an item the list
// does not hold) changes nothing and says why.
struct DispatchResult {
  bool applied = true;
  std::string reason;
  explicit operator bool() const { return applied; }
};

// The error box appears in the change feed under this name, with an empty form name: Text is the
// message on top, Visible whether one is shown.
inline constexpr std::string_view kErrorBoxName = "ErrorBox";

// The form library's application object: the windows, the keyboard focus, the standard exception
// display (the error box) and the dispatch of user events to the controls' handlers. Used only
// on the tool thread; the change feed is the one part shared with the GUI thread.
class Application {
 public:
  Application() = default;
  // The windows are declared as the application is built, so that whatever is built after it
  // finds their controls.
  explicit Application(const std::function<void(Application&)>& declareWindows) {
    declareWindows(*this);
  }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The first window added is the main window.
  Form& AddForm(std::string name);
  Form& MainForm();
  Form* FindForm(std::string_view name);
  // Throws UnknownControl.
  Form& GetForm(std::string_view name);
  std::deque<Form>& Forms() { return forms_; }
  // The window a control belongs to.
  Form& FormOf(const Control& control);

  // Names as scenario files write them: "Button1" is a control of the main window, "Form2" a
  // window itself, "Form2.Memo1" a control of that window. Get throws UnknownControl.
  Control* Find(std::string_view name);
  Control& Get(std::string_view name);

  ChangeFeed& Changes() { return feed_; }
  // Records the whole state of every window and of the error box, for a consumer that attaches.
  void PublishAll();

  // The error box. The form library's box is modal and one raised while another is shown stacks on
  // top of it; closing shows the one beneath.
  void ShowErrorBox(std::string text);
  bool ErrorBoxShown() const { return !errorBoxes_.empty(); }
  // The text on top; empty when none is shown.
  std::string ErrorBoxText() const;
  bool CloseErrorBox();

  // The standard exception display: runs `action`; an exception that escapes it (the conversion
  // error, or any other) is shown in the error box, and the caller goes on.
  void RunGuarded(const std::function<void()>& action);

  // Applies a user event as the form library's controls would, running the handlers the logic
  // bound, under the standard exception display. Throws UnknownControl for a name no window
  // declares. It does not test whether the user could reach the control (see Form::Showing and
  // Form::Usable): the front end only offers what is showing and usable, and checks of a handler
  // may run it at any time.
  DispatchResult Dispatch(const UiEvent& event);

  // The control that has the keyboard focus in the control's window; moving it runs the exit
  // handler of the control that loses it. Focus in one window is kept when another is used.
  Control* Focused(const Form& form) const;
  void MoveFocus(Control& control);
  void LeaveFocus(Control& control);

 private:
  void PublishErrorBox();

  ChangeFeed feed_;
  std::deque<Form> forms_;
  std::vector<std::string> errorBoxes_;
  std::vector<std::pair<const Form*, Control*>> focus_;
};

}  // namespace kv8::forms
