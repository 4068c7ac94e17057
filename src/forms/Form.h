#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "forms/ChangeFeed.h"
#include "forms/Control.h"
#include "forms/ControlDesign.h"

namespace kv8::forms {

// A window: the window itself (a control of kind Form named after the window) and its controls
// by component name, in declaration order. Names are unique within the window, and a control's
// parent is declared before it.
class Form {
 public:
  Form(std::string name, ChangeFeed& feed);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  Control& Self() { return controls_.front(); }
  const Control& Self() const { return controls_.front(); }

  // Throws DeclarationError for a repeated name or a parent not declared yet.
  Control& Declare(std::string_view name, ControlKind kind, std::string_view parent);
  // Declares the row's control with its design text and flags.
  Control& Declare(const ControlDesign& row);

  Control* Find(std::string_view name);
  const Control* Find(std::string_view name) const;
  // Throws UnknownControl.
  Control& Get(std::string_view name);
  const Control& Get(std::string_view name) const;

  // The window itself first, then every control in declaration order.
  const std::deque<Control>& Controls() const { return controls_; }
  std::deque<Control>& Controls() { return controls_; }

  // The control and all its parents are visible / enabled: what the user can see and use.
  bool Showing(const Control& control) const;
  bool Usable(const Control& control) const;

 private:
  bool AllAncestors(const Control& control, const std::function<bool(const Control&)>& test) const;

  std::string name_;
  ChangeFeed& feed_;
  std::deque<Control> controls_;  // stable addresses
  std::map<std::string, Control*, std::less<>> byName_;
};

}  // namespace kv8::forms
