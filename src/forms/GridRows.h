#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv8::forms {

// A string grid keeps its rows as lines, one cell after another with a tab between them; a cell
// never holds a tab of its own.
inline constexpr char kGridCellSeparator = '\t';

std::string GridRow(const std::vector<std::string>& cells);
std::vector<std::string> GridCells(std::string_view row);

}  // namespace kv8::forms
