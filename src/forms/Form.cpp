/*
 * Builds a window's control tree and answers lookups by name. The constructor puts the window's
 * own control first, and each Declare appends a control to the deque and indexes it in byName_.
 * Find and Get go through that index, and Showing and Usable walk a control's parent chain up to
 * the window.
 */
#include "forms/Form.h"

#include "forms/Errors.h"

namespace kv8::forms {

Form::Form(std::string name, ChangeFeed& feed) : name_(std::move(name)), feed_(feed) {
  controls_.emplace_back(name_, name_, ControlKind::Form, std::string(), feed_);
  byName_.emplace(name_, &controls_.back());
}

Control& Form::Declare(std::string_view name, ControlKind kind, std::string_view parent) {
  if (name.empty()) throw DeclarationError(name_ + ": a control without a name");
  // The window's own name is already in the index, so no control can take it; the transparent
  // comparator lets the lookup take a string_view.
  if (byName_.contains(name)) {
    throw DeclarationError(name_ + ": control \"" + std::string(name) + "\" declared twice");
  }
  // An empty parent means the window itself, so Declare("Edit1", kind, "") in Form2 records the
  // parent "Form2".
  std::string parentName(parent.empty() ? std::string_view(name_) : parent);
  if (!byName_.contains(parentName)) {
    throw DeclarationError(name_ + ": parent \"" + parentName + "\" of \"" + std::string(name) +
                           "\" is not declared before it");
  }
  // Appending to a deque keeps earlier elements where they are, so the pointers in byName_ stay
  // valid.
  Control& control = controls_.emplace_back(name_, std::string(name), kind, parentName, feed_);
  byName_.emplace(control.Name(), &control);
  return control;
}

Control& Form::Declare(const ControlDesign& row) {
  Control& control = Declare(row.name, row.kind, row.parent);
  // The setters record to the feed only on an actual change, so flags that match the defaults
  // record nothing.
  control.SetText(std::string(row.text));
  control.SetVisible((row.flags & kHidden) == 0);
  control.SetEnabled((row.flags & kDisabled) == 0);
  control.SetNumbersOnly((row.flags & kNumbersOnly) != 0);
  control.SetReadOnly((row.flags & kReadOnly) != 0);
  control.SetCollapsed((row.flags & kCollapsed) != 0);
  return control;
}

Control* Form::Find(std::string_view name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const Control* Form::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

Control& Form::Get(std::string_view name) {
  if (Control* control = Find(name)) return *control;
  // The name is qualified with the window, as in "Form2.Memo1".
  throw UnknownControl(name_ + "." + std::string(name));
}

const Control& Form::Get(std::string_view name) const {
  if (const Control* control = Find(name)) return *control;
  throw UnknownControl(name_ + "." + std::string(name));
}

bool Form::AllAncestors(const Control& control,
                        const std::function<bool(const Control&)>& test) const {
  // Parents are declared before their children, so the chain ends at the window.
  for (const Control* current = &control; current != nullptr;) {
    if (!test(*current)) return false;
    // The window's own control has an empty parent, which ends the walk after the test has also
    // been applied to it.
    current = current->Parent().empty() ? nullptr : Find(current->Parent());
  }
  return true;
}

bool Form::Showing(const Control& control) const {
  return AllAncestors(control, [](const Control& c) { return c.Visible(); });
}

bool Form::Usable(const Control& control) const {
  return AllAncestors(control, [](const Control& c) { return c.Enabled(); });
}

}  // namespace kv8::forms
