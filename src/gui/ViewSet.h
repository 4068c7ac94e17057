#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/ControlView.h"

namespace kv8::gui {

// The views of every control of every window, by window and component name.
class ViewSet {
 public:
  ControlView& Add(std::unique_ptr<ControlView> view);
  ControlView* Find(std::string_view form, std::string_view name) const;
  const std::vector<std::unique_ptr<ControlView>>& All() const { return views_; }
  void Clear();

 private:
  static std::string Key(std::string_view form, std::string_view name);

  std::vector<std::unique_ptr<ControlView>> views_;
  std::map<std::string, ControlView*, std::less<>> byName_;
};

}  // namespace kv8::gui
