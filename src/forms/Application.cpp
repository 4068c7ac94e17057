/*
 * Keeps the windows in a deque in the order they were added, with the first as the main window,
 * and resolves the names that scenario files use to their controls. The error box is a stack of
 * messages: showing pushes one, closing pops one, and each change republishes the top text and
 * whether any box is shown. Focus is kept as window–control pairs, one per window that has had
 * focus, so moving it in one window leaves the others alone.
 */
#include "forms/Application.h"

#include <exception>

#include "forms/Errors.h"

namespace kv8::forms {

Form& Application::AddForm(std::string name) {
  // A second window with the same name is refused, since FindForm would only ever reach the first
  // of them.
  if (FindForm(name) != nullptr) throw DeclarationError("window \"" + name + "\" added twice");
  // A deque keeps the references handed out for earlier windows valid as more windows are added.
  return forms_.emplace_back(std::move(name), feed_);
}

Form& Application::MainForm() {
  // With no window added there is no main window, and this is reported as an unknown control.
  if (forms_.empty()) throw UnknownControl("(main window)");
  return forms_.front();
}

Form* Application::FindForm(std::string_view name) {
  for (Form& form : forms_) {
    if (form.Name() == name) return &form;
  }
  return nullptr;
}

Form& Application::GetForm(std::string_view name) {
  if (Form* form = FindForm(name)) return *form;
  throw UnknownControl(std::string(name));
}

Form& Application::FormOf(const Control& control) {
  return GetForm(control.FormName());
}

Control* Application::Find(std::string_view name) {
  if (Form* form = FindForm(name)) return &form->Self();
  // A dotted name splits at its first dot, so "Form2.Memo1" looks up Memo1 in Form2, and an
  // unknown window gives null; a plain name that is not a window is searched in the main window.
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    Form* form = FindForm(name.substr(0, dot));
    return form == nullptr ? nullptr : form->Find(name.substr(dot + 1));
  }
  return forms_.empty() ? nullptr : forms_.front().Find(name);
}

Control& Application::Get(std::string_view name) {
  if (Control* control = Find(name)) return *control;
  throw UnknownControl(std::string(name));
}

void Application::PublishAll() {
  for (const Form& form : forms_) {
    for (const Control& control : form.Controls())
      control.PublishAll();
  }
  PublishErrorBox();
}

void Application::ShowErrorBox(std::string text) {
  errorBoxes_.push_back(std::move(text));
  PublishErrorBox();
}

std::string Application::ErrorBoxText() const {
  return errorBoxes_.empty() ? std::string() : errorBoxes_.back();
}

bool Application::CloseErrorBox() {
  // False when no box is open, so the caller can tell a close that changed nothing.
  if (errorBoxes_.empty()) return false;
  errorBoxes_.pop_back();
  PublishErrorBox();
  return true;
}

void Application::PublishErrorBox() {
  // The text goes first and visibility after it; with the stack empty this records an empty text
  // and Visible false.
  feed_.Record({std::string(), std::string(kErrorBoxName), Property::Text, ErrorBoxText()});
  feed_.Record({std::string(), std::string(kErrorBoxName), Property::Visible, ErrorBoxShown()});
}

void Application::RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    // The conversion error and every other exception alike: the form library shows the message and
    // abandons the rest of the handler, nothing more.
    ShowErrorBox(error.what());
  }
}

Control* Application::Focused(const Form& form) const {
  for (const auto& [owner, control] : focus_) {
    if (owner == &form) return control;
  }
  return nullptr;
}

// The first focus in a window adds an entry without running any exit handler, and focusing the
// control that already has the focus does nothing. Otherwise the new control is stored before the
// old control's onExit runs, so that handler already sees the new focus.
void Application::MoveFocus(Control& control) {
  const Form* form = &FormOf(control);
  for (auto& [owner, focused] : focus_) {
    if (owner != form) continue;
    if (focused == &control) return;
    Control* previous = focused;
    focused = &control;
    if (previous != nullptr && previous->handlers.onExit) previous->handlers.onExit();
    return;
  }
  focus_.emplace_back(form, &control);
}

// Clears this control from every entry that holds it, then runs its exit handler whether or not it
// had the focus.
void Application::LeaveFocus(Control& control) {
  for (auto& [owner, focused] : focus_) {
    if (focused == &control) focused = nullptr;
  }
  if (control.handlers.onExit) control.handlers.onExit();
}

}  // namespace kv8::forms
