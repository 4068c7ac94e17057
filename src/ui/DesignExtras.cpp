/*
 * Builds a form from a FormDesign. The window first gets its caption and visibility, and its
 * bounds are set at 0,0 with the design's client width and height. Every control row is then
 * declared. Only after that are the side tables applied to controls looked up by name: items,
 * glyphs, hints, ranges, dialog settings and active pages.
 */
#include "ui/DesignExtras.h"

#include <string>

namespace kv8::ui {

void ApplyDesign(forms::Form& form, const FormDesign& design) {
  forms::Control& window = form.Self();
  window.SetCaption(std::string(design.window.caption));
  window.SetVisible(design.window.visible);
  window.SetBounds(0, 0, design.window.clientWidth, design.window.clientHeight);

  // The declarations must come first, because each table after this loop finds its control through
  // Get.
  for (const auto& row : design.controls)
    form.Declare(row);
  for (const auto& row : design.items) {
    forms::Control& control = form.Get(row.control);
    // The text is read before SetItems and put back after it, so replacing the list keeps the
    // design text selected.
    std::string designText = control.Text();
    control.SetItems({row.items.begin(), row.items.end()});
    control.SetText(std::move(designText));
  }
  for (const auto& row : design.pictures)
    form.Get(row.control).SetGlyph(std::string(row.glyph));
  for (const auto& row : design.hints)
    form.Get(row.control).SetHint(std::string(row.hint));
  for (const auto& row : design.ranges) {
    forms::Control& control = form.Get(row.control);
    control.SetRange(row.min, row.max);
    control.SetPosition(row.position);
  }
  for (const auto& row : design.dialogs) {
    forms::Control& control = form.Get(row.control);
    control.SetDefaultExt(std::string(row.defaultExt));
    control.SetFileName(std::string(row.fileName));
    control.SetFilter(std::string(row.filter));
    control.SetInitialDir(std::string(row.initialDir));
    control.SetFileMustExist(row.fileMustExist);
    control.SetOverwritePrompt(row.overwritePrompt);
  }
  for (const auto& row : design.pages) {
    form.Get(row.pageControl).SetActivePage(std::string(row.activePage));
  }
}

}  // namespace kv8::ui
