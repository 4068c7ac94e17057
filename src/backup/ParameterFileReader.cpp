/*
 * Parses a parameter file's text and either returns every header field and parameter value, or
 * refuses the whole file with one problem. ParseParameterFile first screens out zero bytes and
 * non-UTF-8, then lets the TOML parser build a table. It refuses a newer format before judging
 * anything else, then checks the top-level keys, the [drive] table and the [parameters] table.
 * Every check notes into one Problems collector, which keeps only the earliest line's fault, so
 * checking goes on past a fault.
 */
#include "backup/ParameterFileReader.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <toml++/toml.h>

namespace kv8::backup {
namespace {

using namespace std::string_view_literals;

// The parser's wording for a key given twice; ParserProblem looks for it to tell a duplicate key
// from other syntax errors.
constexpr std::string_view kRedefinition = "cannot redefine existing ";

int64_t LineOf(const toml::source_region& source) {
  return static_cast<int64_t>(source.begin.line);
}

int64_t LineAt(std::string_view text, size_t offset) {
  return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
}

// A key missing from a truncated file is missing where the file ends.
int64_t LastLine(std::string_view text) {
  const int64_t newlines = std::count(text.begin(), text.end(), '\n');
  return text.empty() || text.ends_with('\n') ? std::max<int64_t>(newlines, 1) : newlines + 1;
}

// Where the text stops being UTF-8 (a binary file's first stray byte), or npos. The parser
// refuses such bytes too, but names no useful line for them.
size_t FirstNonUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 1 for ASCII, 2, 3 or 4 for the UTF-8 lead patterns.
    // A continuation byte, or any other lead, gives 0.
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // A sequence cut short by the end of the text is reported at its lead byte.
    if (length == 0 || i + length > text.size()) return i;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// Keeps the problem on the earliest line, so that the file's first fault is the one named.
class Problems {
 public:
  void Note(FileProblem problem) {
    // On a tie the note made first stays, so the checking order decides between faults on one
    // line.
    if (!first_ || problem.line < first_->line) first_ = std::move(problem);
  }
  void Note(FileFault fault, int64_t line, std::string_view key) {
    Note(FileProblem{.fault = fault, .line = line, .key = std::string(key)});
  }
  const std::optional<FileProblem>& First() const { return first_; }

 private:
  std::optional<FileProblem> first_;
};

// Returns the value only if it is an integer within minimum and maximum. Otherwise it notes
// NotInteger, or OutOfRange with the value and range for the message, and returns nothing.
std::optional<int64_t> IntegerIn(const toml::node& node, std::string_view key, int64_t minimum,
                                 int64_t maximum, Problems& problems) {
  const auto* integer = node.as_integer();
  if (integer == nullptr) {
    problems.Note(FileFault::NotInteger, LineOf(node.source()), key);
    return std::nullopt;
  }
  const int64_t value = integer->get();
  if (value < minimum || value > maximum) {
    problems.Note({.fault = FileFault::OutOfRange,
                   .line = LineOf(node.source()),
                   .key = std::string(key),
                   .detail = std::to_string(value),
                   .minimum = minimum,
                   .maximum = maximum});
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> TextIn(const toml::node& node, std::string_view key,
                                  Problems& problems) {
  const auto* text = node.as_string();
  if (text == nullptr) {
    problems.Note(FileFault::NotQuotedText, LineOf(node.source()), key);
    return std::nullopt;
  }
  return text->get();
}

bool IsByte(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must parse as a number from 0 to 255, so "", "1a", "-1" and "256" all fail.
  return !digits.empty() && error == std::errc{} && end == digits.data() + digits.size() &&
         value >= 0 && value <= 255;
}

bool IsSoftwareVersion(std::string_view text) {
  // Splits at the first dot, so "1.2.3" fails because "2.3" is not a byte.
  const size_t dot = text.find('.');
  return dot != std::string_view::npos && IsByte(text.substr(0, dot)) &&
         IsByte(text.substr(dot + 1));
}

const toml::table* TableIn(const toml::table& root, std::string_view key, int64_t lastLine,
                           Problems& problems) {
  const toml::node* node = root.get(key);
  if (node == nullptr) {
    // A missing table is placed at the file's last line, where a truncated file stops.
    problems.Note(FileFault::MissingKey, lastLine, key);
    return nullptr;
  }
  if (!node->is_table()) {
    problems.Note(FileFault::NotTable, LineOf(node->source()), key);
    return nullptr;
  }
  return node->as_table();
}

constexpr std::array kDriveKeys = {"model"sv,    "variant"sv, "hardware"sv,
                                   "software"sv, "saved"sv,   "tool"sv};
constexpr int64_t kByteMaximum = 255;

void ReadDrive(const toml::table& table, DriveHeader& header, Problems& problems) {
  const int64_t tableLine = LineOf(table.source());
  // The first pass reports keys outside kDriveKeys. The second walks kDriveKeys, so each expected
  // key is read once, in that order.
  for (auto&& [key, node] : table) {
    if (std::find(kDriveKeys.begin(), kDriveKeys.end(), key.str()) == kDriveKeys.end()) {
      problems.Note(FileFault::UnknownKey, LineOf(key.source()), key.str());
    }
  }
  for (const std::string_view key : kDriveKeys) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
      // A missing [drive] key is reported at the table's own line.
      problems.Note(FileFault::MissingKey, tableLine, key);
      continue;
    }
    if (key == "model" || key == "variant" || key == "hardware") {
      const auto value = IntegerIn(*node, key, 0, kByteMaximum, problems);
      int32_t& field = key == "model"     ? header.model
                       : key == "variant" ? header.variant
                                          : header.hardware;
      // An invalid value leaves 0 in the field; the problem already noted refuses the file.
      field = static_cast<int32_t>(value.value_or(0));
    } else if (key == "software") {
      const auto text = TextIn(*node, key, problems);
      if (text && !IsSoftwareVersion(*text)) {
        problems.Note(FileFault::BadSoftware, LineOf(node->source()), key);
      }
      header.software = text.value_or("");
    } else if (key == "tool") {
      header.tool = TextIn(*node, key, problems).value_or("");
    } else if (const auto* saved = node->as_date_time()) {
      const toml::date_time& time = saved->get();
      header.saved = {.year = time.date.year,
                      .month = time.date.month,
                      .day = time.date.day,
                      .hour = time.time.hour,
                      .minute = time.time.minute,
                      .second = time.time.second};
    } else {
      problems.Note(FileFault::NotDateTime, LineOf(node->source()), key);
    }
  }
}

void ReadParameters(const toml::table& table, drive::ParameterValues& values, Problems& problems) {
  for (auto&& [key, node] : table) {
    // A key is unknown when no row has that name, or when its row is one the file does not hold.
    const drive::ParameterRow* row = drive::FindParameterByName(key.str());
    if (row == nullptr || !InParameterFile(*row)) {
      problems.Note(FileFault::UnknownKey, LineOf(key.source()), key.str());
    }
  }
  for (const drive::ParameterRow* row : FileParameters()) {
    const toml::node* node = table.get(row->name);
    if (node == nullptr) {
      problems.Note(FileFault::MissingKey, LineOf(table.source()), row->name);
      continue;
    }
    const auto value =
        IntegerIn(*node, row->name, RegisterMinimum(*row), RegisterMaximum(*row), problems);
    // A missing or invalid value leaves that slot as it was; the noted problem refuses the file.
    if (value) values.Set(*row, static_cast<int32_t>(*value));
  }
}

FileReading Refused(FileProblem problem) {
  return {.file = std::nullopt, .problem = std::move(problem)};
}

FileProblem ParserProblem(const toml::parse_error& error) {
  const std::string_view description = error.description();
  const int64_t line = LineOf(error.source());
  // The parser refuses a key given twice as a redefinition: "Error while parsing key-value pair:
  // cannot redefine existing integer 'JogSpeed'".
  const size_t redefinition = description.find(kRedefinition);
  // For "...cannot redefine existing integer 'JogSpeed'", the first quote after the phrase and the
  // last quote enclose JogSpeed. Without the phrase, the search from npos finds nothing, and the
  // error stays NotToml.
  const size_t open = description.find('\'', redefinition);
  const size_t close = description.rfind('\'');
  if (redefinition != std::string_view::npos && open != std::string_view::npos && close > open) {
    return {.fault = FileFault::DuplicateKey,
            .line = line,
            .key = std::string(description.substr(open + 1, close - open - 1))};
  }
  return {.fault = FileFault::NotToml, .line = line, .detail = std::string(description)};
}

}  // namespace

FileReading ParseParameterFile(std::string_view text) {
  // A zero byte is valid UTF-8, so it is looked for separately. The smaller offset names the
  // earlier stray byte, since npos is the largest value.
  const size_t zero = text.find('\0');
  const size_t stray = std::min(zero, FirstNonUtf8(text));
  if (stray != std::string_view::npos) {
    return Refused({.fault = FileFault::NotText, .line = LineAt(text, stray)});
  }
  toml::table root;
  try {
    // A syntax error throws, and the first one refuses the file before any key is judged.
    root = toml::parse(text);
  } catch (const toml::parse_error& error) {
    return Refused(ParserProblem(error));
  }

  const int64_t lastLine = LastLine(text);
  Problems problems;
  // A later format may mean anything by the rest of the file, so nothing else of it is judged.
  if (const toml::node* format = root.get("format")) {
    const auto* integer = format->as_integer();
    // Only a format above the current one ends reading here. A format of 0, or one that is not an
    // integer, is noted by IntegerIn below and compared by line with the other faults.
    if (integer != nullptr && integer->get() > kParameterFileFormat) {
      return Refused({.fault = FileFault::NewerFormat,
                      .line = LineOf(format->source()),
                      .key = "format",
                      .detail = std::to_string(integer->get())});
    }
    IntegerIn(*format, "format", kParameterFileFormat, kParameterFileFormat, problems);
  } else {
    problems.Note(FileFault::MissingKey, lastLine, "format");
  }
  for (auto&& [key, node] : root) {
    if (key != "format"sv && key != "drive"sv && key != "parameters"sv) {
      problems.Note(FileFault::UnknownKey, LineOf(key.source()), key.str());
    }
  }

  ParameterFile file;
  if (const toml::table* drive = TableIn(root, "drive", lastLine, problems)) {
    ReadDrive(*drive, file.drive, problems);
  }
  if (const toml::table* parameters = TableIn(root, "parameters", lastLine, problems)) {
    ReadParameters(*parameters, file.parameters, problems);
  }
  // Any noted problem discards the file that was partly filled in.
  if (problems.First()) return Refused(*problems.First());
  return {.file = std::move(file), .problem = {}};
}

}  // namespace kv8::backup
