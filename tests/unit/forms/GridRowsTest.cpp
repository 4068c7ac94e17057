/*
 * Checks that GridCells gives back exactly the cells that GridRow joined, including empty cells, a
 * single cell and UTF-8 text, and that a tab inside a cell turns into a space instead of splitting
 * the cell.
 */
#include "forms/GridRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv8::forms {
namespace {

using Cells = std::vector<std::string>;

TEST(GridRowsTest, CellsComeBackAsTheyWentIn) {
  const Cells cases[] = {
      {"Distanza/giro", "DistancePerRev", "1000", "2000"},
      {"", "", ""},  // empty cells keep their columns
      {"one"},
      {"Velocità", "°C"},  // UTF-8 passes untouched
  };
  for (const Cells& cells : cases) {
    EXPECT_EQ(GridCells(GridRow(cells)), cells) << GridRow(cells);
  }
}

TEST(GridRowsTest, ATabInACellNeverMakesAColumnOfItsOwn) {
  EXPECT_EQ(GridCells(GridRow({"a\tb", "c"})), (Cells{"a b", "c"}));
}

}  // namespace
}  // namespace kv8::forms
