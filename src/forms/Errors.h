#pragma once

#include <stdexcept>
#include <string>

namespace kv8::forms {

// A control name that no window declares: a fault of the caller (a scenario line, a binding),
// never of the user.
class UnknownControl : public std::out_of_range {
 public:
  explicit UnknownControl(const std::string& name)
      : std::out_of_range("unknown control \"" + name + "\""), name_(name) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A window declared against the rules: a repeated name, or a parent declared nowhere before it.
class DeclarationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace kv8::forms
