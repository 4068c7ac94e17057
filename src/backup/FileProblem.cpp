/*
 * Turns a FileProblem into one sentence in Italian or English: an optional "Line n: " prefix, then
 * the fault's pattern with its placeholders filled from the problem's fields. FileProblemText
 * finds the row for the fault by a linear search of kFaultTexts, and Filled substitutes the key,
 * the detail and the range.
 */
#include "backup/FileProblem.h"

#include <array>
#include <string_view>

namespace kv8::backup {
namespace {

// One row per fault, holding both languages' patterns; the first row whose fault matches is used.
struct FaultText {
  FileFault fault;
  std::string_view italian;
  std::string_view english;
};

// %k the key, %d the detail, %r the range that fits.
constexpr std::array kFaultTexts = {
    FaultText{FileFault::NotOpened, "il file non si apre o non è un file normale",
              "the file does not open or is not a regular file"},
    FaultText{FileFault::TooLarge, "il file è troppo grande per un file dei parametri",
              "the file is too large for a parameter file"},
    FaultText{FileFault::NotText, "non è un file di testo", "not a text file"},
    FaultText{FileFault::NotToml, "non è TOML valido (%d)", "not valid TOML (%d)"},
    FaultText{FileFault::NewerFormat,
              "formato %d, di una versione più recente del programma: questa legge il formato 1",
              "format %d, from a newer version of the tool: this one reads format 1"},
    FaultText{FileFault::UnknownKey, "chiave sconosciuta \"%k\"", "unknown key \"%k\""},
    FaultText{FileFault::DuplicateKey, "chiave \"%k\" ripetuta", "key \"%k\" given twice"},
    FaultText{FileFault::NotTable, "\"%k\" deve essere una tabella [%k]",
              "\"%k\" must be a table [%k]"},
    FaultText{FileFault::MissingKey, "manca la chiave \"%k\"", "key \"%k\" is missing"},
    FaultText{FileFault::NotInteger, "\"%k\" deve essere un numero intero",
              "\"%k\" must be a whole number"},
    FaultText{FileFault::NotQuotedText, "\"%k\" deve essere un testo tra virgolette",
              "\"%k\" must be a text in quotes"},
    FaultText{FileFault::NotDateTime, "\"%k\" deve essere una data e ora",
              "\"%k\" must be a date and time"},
    FaultText{FileFault::OutOfRange, "\"%k\" = %d non sta nel registro (%r)",
              "\"%k\" = %d does not fit its register (%r)"},
    FaultText{FileFault::BadSoftware, "\"%k\" deve essere \"versione.revisione\", come \"1.5\"",
              "\"%k\" must be \"major.minor\", like \"1.5\""},
};

// Copies the pattern, replacing %k, %d and %r. For example, "\"%k\" = %d does not fit its register
// (%r)" with key JogSpeed, detail 70000 and range 0 to 65535 gives "JogSpeed" = 70000 does not fit
// its register (0 … 65535).
std::string Filled(std::string_view pattern, const FileProblem& problem) {
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A % as the last character has no letter after it, so it is copied as plain text.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'k':
        text += problem.key;
        break;
      case 'd':
        text += problem.detail;
        break;
      case 'r':
        text += std::to_string(problem.minimum) + " … " + std::to_string(problem.maximum);
        break;
      default:
        // An unknown letter after % is written back with its %, unchanged.
        text += '%';
        text += pattern[i];
    }
  }
  return text;
}

}  // namespace

std::string FileProblemText(const FileProblem& problem, TextLanguage language) {
  const bool italian = language == TextLanguage::Italian;
  std::string text;
  if (problem.line > 0) {
    text = (italian ? "Riga " : "Line ") + std::to_string(problem.line) + ": ";
  }
  for (const FaultText& row : kFaultTexts) {
    if (row.fault == problem.fault)
      return text + Filled(italian ? row.italian : row.english, problem);
  }
  // Reached only for a fault without a row, which leaves the prefix alone.
  return text;
}

}  // namespace kv8::backup
