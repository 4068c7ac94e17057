#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "forms/Property.h"

namespace kv8::forms {

// One change of one property of one control. `form` is the window's name ("Form1"), `control`
// the component name; the window itself appears with control == form.
struct PropertyChange {
  std::string form;
  std::string control;
  Property property;
  PropertyValue value;
};

// Hands property changes from the tool thread, which produces them, to the GUI thread, which
// renders them, in batches. Nothing is recorded until a consumer attaches, so a headless tool
// (tests, scenario runner) keeps no backlog. Within a batch a later value of the same property
// replaces the earlier one in place; memo line changes keep every entry, in order; a trend plot's
// rows join its rows already in the batch, unless the plot was cleared after them.
class ChangeFeed {
 public:
  // `changesAvailable` runs on the producing thread whenever a change arrives in an empty batch:
  // one call per batch, so a GUI can post one event and drain everything when it runs.
  void Attach(std::function<void()> changesAvailable);
  void Detach();
  bool Attached() const;

  void Record(PropertyChange change);
  // Takes the batch recorded so far, in the order of first change; the next batch starts empty.
  std::vector<PropertyChange> Drain();

 private:
  using Key = std::tuple<std::string, std::string, Property>;

  mutable std::mutex mutex_;
  bool attached_ = false;
  std::function<void()> changesAvailable_;
  std::vector<PropertyChange> batch_;
  std::map<Key, size_t> positionInBatch_;
};

}  // namespace kv8::forms
