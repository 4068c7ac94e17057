#pragma once

#include <string>
#include <string_view>

#include "trend/TrendHistory.h"

// The trend's samples as text rows, the form in which they travel from the tool's history to a
// copy of it (the window's): one row per sample, gap or mark, numbers as the shortest text that
// reads back as the same double, so the copy holds exactly what the tool has.
namespace kv8::trend {

// The shortest text that reads back as the same double.
std::string NumberText(double value);

// "s TIME VALUE…" for a sample, "g TIME" for a gap, "m TIME EVENT" for a mark, followed by a tab
// and its label when it has one.
std::string SampleRow(const TrendHistory& history, size_t index);
std::string MarkRow(const TrendMark& mark);

// Adds what the row says to `history`; false, adding nothing, for a row that is not one of the
// above or does not fit the history's series.
bool AddRow(TrendHistory& history, std::string_view row);

}  // namespace kv8::trend
