/*
 * Owns the control views and finds them by a "form.name" key, so Find("Form4", "Label1") looks up
 * "Form4.Label1"; Clear drops the lookup and the owners together.
 */
#include "gui/ViewSet.h"

namespace kv8::gui {

std::string ViewSet::Key(std::string_view form, std::string_view name) {
  std::string key(form);
  key += '.';
  key += name;
  return key;
}

ControlView& ViewSet::Add(std::unique_ptr<ControlView> view) {
  // Taken before the move, which empties view; a repeated key repoints the lookup while both views
  // stay owned.
  ControlView& added = *view;
  byName_[Key(added.FormName(), added.Name())] = &added;
  views_.push_back(std::move(view));
  return added;
}

ControlView* ViewSet::Find(std::string_view form, std::string_view name) const {
  auto it = byName_.find(Key(form, name));
  return it == byName_.end() ? nullptr : it->second;
}

void ViewSet::Clear() {
  byName_.clear();
  views_.clear();
}

}  // namespace kv8::gui
