#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "forms/Form.h"

namespace kv8::ui {

// Design values beyond caption, visibility and flags, as small tables of their own.
struct ItemsDesign {
  std::string_view control;
  std::vector<std::string_view> items;  // the design text (in the main row) stays selected
};

struct PictureDesign {
  std::string_view control;
  std::string_view glyph;
};

struct HintDesign {
  std::string_view control;
  std::string_view hint;
};

struct RangeDesign {
  std::string_view control;
  int32_t min;
  int32_t max;
  int32_t position;
};

struct DialogDesign {
  std::string_view control;
  std::string_view defaultExt;
  std::string_view fileName;
  std::string_view filter;
  std::string_view initialDir;
  bool fileMustExist;
  bool overwritePrompt;
};

struct PageDesign {
  std::string_view pageControl;
  std::string_view activePage;
};

struct WindowDesign {
  std::string_view caption;
  bool visible;
  int32_t clientWidth;
  int32_t clientHeight;
};

struct FormDesign {
  WindowDesign window;
  std::span<const forms::ControlDesign> controls;
  std::span<const ItemsDesign> items;
  std::span<const PictureDesign> pictures;
  std::span<const HintDesign> hints;
  std::span<const RangeDesign> ranges;
  std::span<const DialogDesign> dialogs;
  std::span<const PageDesign> pages;
};

// Declares the rows and applies every table; a table naming an undeclared control throws
// UnknownControl.
void ApplyDesign(forms::Form& form, const FormDesign& design);

}  // namespace kv8::ui
