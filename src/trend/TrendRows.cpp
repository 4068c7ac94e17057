/*
 * Writes the history's samples, gaps and marks as one-line rows and reads such rows back into a
 * history. SampleRow and MarkRow write a letter, then each number after one space. AddRow splits
 * off a mark's tab label, parses the numbers with Numbers and passes them to Add, AddGap or Mark,
 * whose own checks decide whether the row is taken.
 */
#include "trend/TrendRows.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace kv8::trend {
namespace {

// Bounds the event number AddRow accepts, so an enumerator placed after it would be refused on
// reading.
constexpr TrendEvent kLastEvent = TrendEvent::Other;

void AppendRowNumber(std::string& row, double value) {
  row += ' ';
  row += NumberText(value);
}

// Reads the space-separated numbers after the row's letter; none on any other text.
std::optional<std::vector<double>> Numbers(std::string_view text) {
  std::vector<double> numbers;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at != end) {
    // Exactly one space must come before each number; "s  1" or a trailing space is refused.
    if (*at != ' ') return std::nullopt;
    ++at;
    double value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // Empty or out-of-range numbers fail. from_chars also reads inf and nan.
    if (error != std::errc() || next == at) return std::nullopt;
    numbers.push_back(value);
    at = next;
  }
  return numbers;
}

}  // namespace

std::string NumberText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string SampleRow(const TrendHistory& history, size_t index) {
  std::string row(history.IsGap(index) ? "g" : "s");
  AppendRowNumber(row, history.TimeAt(index));
  if (history.IsGap(index)) return row;
  for (size_t series = 0; series < history.Series().size(); ++series)
    AppendRowNumber(row, history.ValueAt(index, series));
  return row;
}

std::string MarkRow(const TrendMark& mark) {
  std::string row("m");
  AppendRowNumber(row, mark.seconds);
  // Written as the event's underlying number, for example Alarm as 4.
  AppendRowNumber(row, static_cast<double>(mark.event));
  if (mark.label.empty()) return row;
  row += '\t';
  // A row is one line, its label one field.
  for (const char c : mark.label)
    row += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  return row;
}

bool AddRow(TrendHistory& history, std::string_view row) {
  if (row.empty()) return false;
  std::string_view label;
  // Only a mark row is split at its tab; a tab in any other row makes Numbers fail.
  if (const size_t tab = row.find('\t'); tab != std::string_view::npos && row.front() == 'm') {
    label = row.substr(tab + 1);
    row = row.substr(0, tab);
  }
  const std::optional<std::vector<double>> numbers = Numbers(row.substr(1));
  if (!numbers || numbers->empty()) return false;
  const double seconds = numbers->front();
  const std::span<const double> values = std::span(*numbers).subspan(1);
  switch (row.front()) {
    case 's':
      return history.Add(seconds, values);
    case 'g':
      // A gap row carries its time only; any value after it is refused.
      return values.empty() && history.AddGap(seconds);
    case 'm': {
      if (values.size() != 1 || !std::isfinite(seconds)) return false;
      const double event = values.front();
      // Only whole numbers 0 to 7 pass: 4 becomes Alarm, while 2.5 or 8 is refused.
      if (event < 0 || event > static_cast<double>(kLastEvent) || event != std::floor(event))
        return false;
      history.Mark(seconds, static_cast<TrendEvent>(static_cast<int>(event)), std::string(label));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kv8::trend
