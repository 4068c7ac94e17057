/*
 * Writes a ParameterFile as TOML text: a title comment, format, the [drive] table, then
 * [parameters] with one line per file parameter in register order. Comments start at a fixed
 * column. A parameter's comment shows its panel unit, padded to the widest unit among the rows,
 * then its caption, in the chosen language.
 */
#include "backup/ParameterFileText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "backup/CaptionParts.h"
#include "drive/ParameterCaptions.h"

namespace kv8::backup {
namespace {

// Where the comments start, counted from the line's start: past the longest value line
// ("SoftLimitDeltaPos = -2147483648") with room to spare.
constexpr size_t kCommentColumn = 32;
// Blanks between a parameter's unit column and its caption.
constexpr size_t kUnitGap = 2;

struct CommentTexts {
  std::string_view title;
  std::string_view localTime;
  std::string_view parameterNames;
};

constexpr CommentTexts kItalianTexts = {
    .title = "File dei parametri KV8",
    .localTime = "ora locale",
    .parameterNames = "i nomi della tabella dei parametri, in ordine di registro",
};
constexpr CommentTexts kEnglishTexts = {
    .title = "KV8 parameter file",
    .localTime = "local time",
    .parameterNames = "the parameter table's names, in register order",
};

// Characters as a reader sees them, so that "giri/s²" pads like any seven letters.
size_t DisplayWidth(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes, so "s²" is 2 wide though it is 3
  // bytes.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  // A text at or beyond the width gets no padding instead of a negative count.
  padded.append(width - std::min(width, DisplayWidth(text)), ' ');
  return padded;
}

std::string Decimal(int64_t value) {
  char digits[24];
  // 24 characters hold any int64, whose longest form is 20 characters.
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return {digits, end};
}

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string DateTimeText(const LocalDateTime& time) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

// A comment must stay on its line whatever a model name holds.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return line;
}

void AppendLine(std::string& out, std::string_view statement, std::string_view comment = {}) {
  out += statement;
  if (!comment.empty()) {
    // Pads to column 32, or leaves one blank after a longer statement: "model = 16" (10
    // characters) gets 22 blanks.
    out.append(std::max(kCommentColumn, statement.size() + 1) - statement.size(), ' ');
    out += "# ";
    out += comment;
  }
  out += '\n';
}

}  // namespace

std::string ParameterFileText(const ParameterFile& file, TextLanguage language,
                              std::string_view modelName) {
  const CommentTexts& texts = language == TextLanguage::Italian ? kItalianTexts : kEnglishTexts;
  const DriveHeader& header = file.drive;
  std::string out;
  out += "# ";
  out += texts.title;
  out += '\n';
  AppendLine(out, "format = " + Decimal(kParameterFileFormat));
  out += '\n';
  AppendLine(out, "[drive]");
  AppendLine(out, "model = " + Decimal(header.model), OneLine(modelName));
  AppendLine(out, "variant = " + Decimal(header.variant));
  AppendLine(out, "hardware = " + Decimal(header.hardware));
  AppendLine(out, "software = " + Quoted(header.software));
  AppendLine(out, "saved = " + DateTimeText(header.saved), texts.localTime);
  AppendLine(out, "tool = " + Quoted(header.tool));
  out += '\n';
  AppendLine(out, "[parameters]", texts.parameterNames);

  const std::vector<const drive::ParameterRow*> rows = FileParameters();
  // The first pass finds the widest unit, so that every caption starts in the same column.
  size_t unitWidth = 0;
  for (const drive::ParameterRow* row : rows) {
    unitWidth = std::max(unitWidth, DisplayWidth(SplitCaption(PanelCaption(*row, language)).unit));
  }
  for (const drive::ParameterRow* row : rows) {
    const CaptionParts parts = SplitCaption(PanelCaption(*row, language));
    std::string statement(row->name);
    statement += " = " + Decimal(file.parameters.At(*row));
    // With a widest unit "imp/giro" (width 8) and the gap of 2, a row without a unit, such as Kp,
    // gets 10 blanks before its caption.
    AppendLine(out, statement,
               Padded(parts.unit, unitWidth + kUnitGap) + std::string(parts.caption));
  }
  return out;
}

}  // namespace kv8::backup
