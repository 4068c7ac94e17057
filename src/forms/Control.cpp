/*
 * Holds the state of one control and reports each change to the shared change feed under the
 * control's window and name. Every setter goes through Assign, which stores and records a value
 * only when it differs, so repeating a value sends nothing and runs no handler. Some setters also
 * drive others or run bound handlers: a combo box keeps its text and item index in step, a change
 * to an edit's text runs onChange, a change to a check box runs onClick, and expanding runs
 * onExpand. A dialog holds an open flag and the continuations of one Execute until it is accepted
 * or cancelled.
 */
#include "forms/Control.h"

#include <algorithm>
#include <utility>

namespace kv8::forms {
namespace {

// The colour a control has before anything paints it: the face colour of the window for the
// container and caption controls, the window colour for entry fields, and no brush for lamps.
forms::Color DefaultColor(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::ComboBox:
    case ControlKind::Memo:
      return forms::Color::Window;
    case ControlKind::Shape:
    case ControlKind::Image:
    case ControlKind::Animate:
    case ControlKind::OpenDialog:
    case ControlKind::SaveDialog:
    case ControlKind::Timer:
      return forms::Color::None;
    default:
      return forms::Color::BtnFace;
  }
}

// Every property with a state: the change-only ones have none.
constexpr Property kPublishedProperties[] = {
#define KV8_PROPERTY_ENUMERATOR(property, name, field) Property::property,
    KV8_STATE_PROPERTIES(KV8_PROPERTY_ENUMERATOR)
#undef KV8_PROPERTY_ENUMERATOR
};

}  // namespace

Control::Control(std::string form, std::string name, ControlKind kind, std::string parent,
                 ChangeFeed& feed)
    : form_(std::move(form)),
      name_(std::move(name)),
      kind_(kind),
      parent_(std::move(parent)),
      feed_(feed),
      color_(DefaultColor(kind)) {}

// A window is named by itself and any other control as window.control, e.g. "Form2.Memo1".
std::string Control::QualifiedName() const {
  if (kind_ == ControlKind::Form) return name_;
  return form_ + "." + name_;
}

// Nothing stays in the feed while no consumer is attached, so the fields here are the only lasting
// state.
void Control::Record(Property property, PropertyValue value) const {
  feed_.Record({form_, name_, property, std::move(value)});
}

template <typename T>
bool Control::Assign(T& field, T value, Property property) {
  // An equal value returns false and records nothing, and callers use that false to skip their
  // follow-up handlers.
  if (field == value) return false;
  field = std::move(value);
  // Records the stored copy, because value has already been moved into the field.
  Record(property, field);
  return true;
}

void Control::SetText(std::string text) {
  if (!Assign(text_, std::move(text), Property::Text)) return;
  // The index follows the text to the first matching item: with items {"COM1","COM2"}, the text
  // "COM2" gives index 1, and any text that matches no item gives -1.
  if (kind_ == ControlKind::ComboBox) {
    auto found = std::find(items_.begin(), items_.end(), text_);
    int32_t index = found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
    Assign(itemIndex_, index, Property::ItemIndex);
  } else if (kind_ == ControlKind::Edit && handlers.onChange) {
    handlers.onChange();
  }
}

void Control::SetVisible(bool visible) {
  Assign(visible_, visible, Property::Visible);
}

void Control::SetEnabled(bool enabled) {
  Assign(enabled_, enabled, Property::Enabled);
}

void Control::SetColor(forms::Color color) {
  Assign(color_, color, Property::Color);
}

void Control::SetChecked(bool checked) {
  if (!Assign(checked_, checked, Property::Checked)) return;
  // The click handler runs only for a real change of a check box, so setting the same state again
  // runs nothing.
  if (kind_ == ControlKind::CheckBox && handlers.onClick) handlers.onClick();
}

void Control::SetItems(std::vector<std::string> items) {
  // New items always drop the selection and, for a combo box, the text; an identical list records
  // nothing.
  Assign(items_, std::move(items), Property::Items);
  Assign(itemIndex_, int32_t{-1}, Property::ItemIndex);
  if (kind_ == ControlKind::ComboBox) Assign(text_, std::string(), Property::Text);
}

void Control::AddItem(std::string item) {
  // Unlike SetItems, this always records the whole list and leaves the selection and text as they
  // were.
  items_.push_back(std::move(item));
  Record(Property::Items, items_);
}

void Control::SetItemIndex(int32_t index) {
  // Any index outside the items becomes -1, e.g. 5 with three items.
  if (index < 0 || index >= static_cast<int32_t>(items_.size())) index = -1;
  Assign(itemIndex_, index, Property::ItemIndex);
  if (kind_ == ControlKind::ComboBox) {
    Assign(text_, index < 0 ? std::string() : items_[static_cast<size_t>(index)], Property::Text);
  }
}

void Control::SetCollapsed(bool collapsed) {
  if (!Assign(collapsed_, collapsed, Property::Collapsed)) return;
  // Only an expand runs the handler; a collapse just records the change.
  if (!collapsed && handlers.onExpand) handlers.onExpand();
}

void Control::SetSelected(bool selected) {
  Assign(selected_, selected, Property::Selected);
}

void Control::SetPosition(int32_t position) {
  // Only a progress bar is clamped, and a max below min collapses the range to min: with min 0 and
  // max 100, a position of 150 gives 100.
  if (kind_ == ControlKind::ProgressBar)
    position = std::clamp(position, min_, std::max(min_, max_));
  Assign(position_, position, Property::Position);
}

void Control::SetRange(int32_t min, int32_t max) {
  Assign(min_, min, Property::Min);
  Assign(max_, max, Property::Max);
  // Re-applying the current position clamps a progress bar into its new range.
  SetPosition(position_);
}

void Control::SetGlyph(std::string glyph) {
  Assign(glyph_, std::move(glyph), Property::Glyph);
}

void Control::SetHint(std::string hint) {
  Assign(hint_, std::move(hint), Property::Hint);
}

void Control::AddLine(std::string line) {
  // The full list is kept for Get and PublishAll, but only the new line is recorded, so the
  // consumer receives appends rather than whole lists.
  lines_.push_back(line);
  Record(Property::LineAdded, std::move(line));
}

void Control::AddSamples(std::vector<std::string> rows) {
  // An empty set of rows is not recorded, and the control keeps no rows of its own.
  if (rows.empty()) return;
  Record(Property::SamplesAdded, std::move(rows));
}

void Control::ClearSamples() {
  // In the feed this ends the joining of later rows into rows recorded before the clear.
  Record(Property::SamplesCleared, true);
}

void Control::ClearLines() {
  Assign(lines_, std::vector<std::string>(), Property::Lines);
}

void Control::SetLines(std::vector<std::string> lines) {
  Assign(lines_, std::move(lines), Property::Lines);
}

void Control::SetNumbersOnly(bool numbersOnly) {
  Assign(numbersOnly_, numbersOnly, Property::NumbersOnly);
}

void Control::SetReadOnly(bool readOnly) {
  Assign(readOnly_, readOnly, Property::ReadOnly);
}

void Control::SetMaxLength(int32_t maxLength) {
  // A negative length is stored as 0.
  Assign(maxLength_, std::max(0, maxLength), Property::MaxLength);
}

void Control::SetActivePage(std::string page) {
  Assign(activePage_, std::move(page), Property::ActivePage);
}

void Control::SetActive(bool active) {
  Assign(active_, active, Property::Active);
}

void Control::SetInterval(int32_t intervalMs) {
  Assign(interval_, intervalMs, Property::Interval);
}

void Control::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  Assign(left_, left, Property::Left);
  Assign(top_, top, Property::Top);
  Assign(width_, width, Property::Width);
  Assign(height_, height, Property::Height);
}

bool Control::Execute(AcceptContinuation onAccept, CancelContinuation onCancel) {
  // A second Execute while the dialog is open is refused and keeps the continuations of the first
  // call.
  if (dialogOpen_) return false;
  onAccept_ = std::move(onAccept);
  onCancel_ = std::move(onCancel);
  Assign(dialogOpen_, true, Property::DialogOpen);
  return true;
}

bool Control::AcceptDialog(const std::string& path) {
  if (!dialogOpen_) return false;
  // The file name is set before onCanClose runs, so the handler reads the chosen path from it. A
  // handler that clears canClose leaves the dialog open with its continuations, and true still
  // reports that the event applied.
  SetFileName(path);
  bool canClose = true;
  if (handlers.onCanClose) handlers.onCanClose(canClose);
  if (!canClose) return true;
  Assign(dialogOpen_, false, Property::DialogOpen);
  // Both continuations are cleared before onAccept runs, so the continuation can call Execute
  // again without its new continuations being wiped.
  auto onAccept = std::exchange(onAccept_, nullptr);
  onCancel_ = nullptr;
  if (onAccept) onAccept(path);
  return true;
}

bool Control::CancelDialog() {
  if (!dialogOpen_) return false;
  Assign(dialogOpen_, false, Property::DialogOpen);
  auto onCancel = std::exchange(onCancel_, nullptr);
  onAccept_ = nullptr;
  if (onCancel) onCancel();
  return true;
}

void Control::SetFileName(std::string fileName) {
  Assign(fileName_, std::move(fileName), Property::FileName);
}

void Control::SetFilter(std::string filter) {
  Assign(filter_, std::move(filter), Property::Filter);
}

void Control::SetDefaultExt(std::string defaultExt) {
  Assign(defaultExt_, std::move(defaultExt), Property::DefaultExt);
}

void Control::SetInitialDir(std::string initialDir) {
  Assign(initialDir_, std::move(initialDir), Property::InitialDir);
}

void Control::SetFileMustExist(bool mustExist) {
  Assign(fileMustExist_, mustExist, Property::FileMustExist);
}

void Control::SetOverwritePrompt(bool prompt) {
  Assign(overwritePrompt_, prompt, Property::OverwritePrompt);
}

PropertyValue Control::Get(Property property) const {
  // State properties return their fields. Of the change-only properties, LineAdded gives the last
  // line or an empty string, SamplesAdded gives no rows, and SamplesCleared gives false.
  switch (property) {
#define KV8_PROPERTY_FIELD(property, name, field) \
  case Property::property:                        \
    return field;
    KV8_STATE_PROPERTIES(KV8_PROPERTY_FIELD)
#undef KV8_PROPERTY_FIELD
    case Property::LineAdded:
      return lines_.empty() ? std::string() : lines_.back();
    case Property::SamplesAdded:
      return std::vector<std::string>();
    case Property::SamplesCleared:
      return false;
  }
  return false;
}

void Control::PublishAll() const {
  // Records every state property whether or not it changed, so a consumer that attaches late
  // receives the full state.
  for (Property property : kPublishedProperties)
    Record(property, Get(property));
}

}  // namespace kv8::forms
