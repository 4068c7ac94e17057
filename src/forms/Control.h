#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/ChangeFeed.h"
#include "forms/Color.h"
#include "forms/ControlKind.h"
#include "forms/Property.h"

namespace kv8::forms {

// One named control of a window: plain properties, the handlers the logic binds, and the few
// behaviours of the form library's controls that the logic relies on. Every actual change of a
// property goes to the change feed; setting a property to the value it has records nothing.
// Owned by its Form; used only on the tool thread.
class Control {
 public:
  struct Handlers {
    std::function<void()> onClick;
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;
    // The handler may change the key; 0 swallows it.
    std::function<void(char& key)> onKeyPress;
    std::function<void()> onExit;
    std::function<void()> onChange;
    std::function<void()> onExpand;
    // A combo box's list is about to show.
    std::function<void()> onDropDown;
    // A file dialog's user accepted a file; leaving canClose false keeps the dialog open.
    std::function<void(bool& canClose)> onCanClose;
    // A window is being closed by the user; it is hidden after the handler.
    std::function<void()> onClose;
    // The front end wrote the file a plot's `filename` named, or could not.
    std::function<void(const std::string& path, bool written)> onFileWritten;
  };
  using AcceptContinuation = std::function<void(const std::string& path)>;
  using CancelContinuation = std::function<void()>;

  Control(std::string form, std::string name, ControlKind kind, std::string parent,
          ChangeFeed& feed);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& FormName() const { return form_; }
  // "Form2.Memo1"; the main window's controls and the windows themselves keep their bare name
  // only in scenario files, this is the unambiguous form.
  std::string QualifiedName() const;
  ControlKind Kind() const { return kind_; }
  // Empty for a window itself.
  const std::string& Parent() const { return parent_; }

  Handlers handlers;

  // The form library keeps one text per control: a label's caption and an edit's text are the same
  // property. An edit's change handler runs on every change of its text, from code too; a combo
  // box's runs only for the user's typing and selection (see Application::Dispatch). Setting a
  // combo box's text selects the item with exactly that text, or none.
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  const std::string& Caption() const { return text_; }
  void SetCaption(std::string caption) { SetText(std::move(caption)); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  forms::Color Color() const { return color_; }
  void SetColor(forms::Color color);

  // A check box runs its click handler whenever its state changes, from code too; setting the
  // state it already has runs nothing.
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  // Replacing the list empties the selection and the combo box's text, as the form library's list
  // reset does.
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(std::string item);
  int32_t ItemIndex() const { return itemIndex_; }
  // An index outside the list selects nothing; the text follows the selection.
  void SetItemIndex(int32_t index);

  // Expanding a collapsed category header runs its expand handler after the header has opened;
  // collapsing runs nothing.
  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed);
  // A category header draws as selected when its panel is the one shown, open or not.
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);

  // A progress bar keeps its position within its range.
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position);
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  void SetRange(int32_t min, int32_t max);

  const std::string& Glyph() const { return glyph_; }
  void SetGlyph(std::string glyph);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint);

  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(std::string line);
  void ClearLines();
  void SetLines(std::vector<std::string> lines);

  // A trend plot's rows (trend/TrendRows.h) as they come; the control keeps none of them: the
  // history lives with the tool, and what a consumer has seen is its own copy.
  void AddSamples(std::vector<std::string> rows);
  void ClearSamples();

  bool NumbersOnly() const { return numbersOnly_; }
  void SetNumbersOnly(bool numbersOnly);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // 0: no limit. Limits typing only, as the form library's edit does.
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t maxLength);

  const std::string& ActivePage() const { return activePage_; }
  void SetActivePage(std::string page);

  bool Active() const { return active_; }
  void SetActive(bool active);
  int32_t Interval() const { return interval_; }
  void SetInterval(int32_t intervalMs);

  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

  // File dialogs. The form library's dialog is modal; here the logic must not block the tool
  // thread, so Execute only opens the dialog (DialogOpen) and returns. The user's answer arrives
  // later as an event: acceptance stores the path in FileName and runs the CanClose handler; when
  // that lets the dialog close, `onAccept` runs with the path. Cancelling closes it and runs
  // `onCancel`. Returns false, changing nothing, when the dialog is already open.
  bool Execute(AcceptContinuation onAccept = {}, CancelContinuation onCancel = {});
  bool DialogOpen() const { return dialogOpen_; }
  // The answers; false when the dialog is not open.
  bool AcceptDialog(const std::string& path);
  bool CancelDialog();
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName);
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string filter);
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::string defaultExt);
  const std::string& InitialDir() const { return initialDir_; }
  void SetInitialDir(std::string initialDir);
  bool FileMustExist() const { return fileMustExist_; }
  void SetFileMustExist(bool mustExist);
  bool OverwritePrompt() const { return overwritePrompt_; }
  void SetOverwritePrompt(bool prompt);

  // Any property by name, for checks and for the front end's first picture. LineAdded has no
  // state and reads as the last line; the samples' changes read as nothing.
  PropertyValue Get(Property property) const;
  // Records the current value of every property (no change-only one), so that a consumer that
  // attaches late sees the whole window.
  void PublishAll() const;

  // A mouse button went down on the control and has not come up yet (the form library clicks a
  // button when the button comes up over it after going down on it).
  bool MouseHeld() const { return mouseHeld_; }
  void SetMouseHeld(bool held) { mouseHeld_ = held; }

 private:
  template <typename T>
  bool Assign(T& field, T value, Property property);
  void Record(Property property, PropertyValue value) const;

  std::string form_;
  std::string name_;
  ControlKind kind_;
  std::string parent_;
  ChangeFeed& feed_;

  std::string text_;
  bool visible_ = true;
  bool enabled_ = true;
  forms::Color color_;
  bool checked_ = false;
  std::vector<std::string> items_;
  int32_t itemIndex_ = -1;
  bool collapsed_ = false;
  bool selected_ = false;
  int32_t position_ = 0;
  int32_t min_ = 0;
  int32_t max_ = 100;
  std::string glyph_;
  std::string hint_;
  std::vector<std::string> lines_;
  bool numbersOnly_ = false;
  bool readOnly_ = false;
  int32_t maxLength_ = 0;
  std::string activePage_;
  bool active_ = false;
  int32_t interval_ = 0;
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;

  std::string fileName_;
  bool dialogOpen_ = false;
  std::string filter_;
  std::string defaultExt_;
  std::string initialDir_;
  bool fileMustExist_ = false;
  bool overwritePrompt_ = false;
  AcceptContinuation onAccept_;
  CancelContinuation onCancel_;

  bool mouseHeld_ = false;
};

}  // namespace kv8::forms
