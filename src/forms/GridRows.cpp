/*
 * Joins cells into a tab-separated grid row and splits such a row back into its cells.
 */
#include "forms/GridRows.h"

namespace kv8::forms {

std::string GridRow(const std::vector<std::string>& cells) {
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) row += kGridCellSeparator;
    // A tab inside a cell becomes a space, so splitting gives back the same number of cells.
    for (char c : cells[i])
      row += c == kGridCellSeparator ? ' ' : c;
  }
  return row;
}

std::vector<std::string> GridCells(std::string_view row) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    const size_t end = row.find(kGridCellSeparator, start);
    // "a\t\tb" splits into "a", "" and "b", and an empty row gives one empty cell.
    cells.emplace_back(row.substr(start, end == std::string_view::npos ? row.npos : end - start));
    if (end == std::string_view::npos) return cells;
    start = end + 1;
  }
}

}  // namespace kv8::forms
