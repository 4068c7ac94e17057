/*
 * Turns an event into one CSV row. The header's column order is the field order in EventCsvRow;
 * textKey is not written.
 */
#include "diagnostics/EventRecord.h"

#include <iterator>

namespace kv8::diagnostics {

std::string_view EventCsvHeader() {
  return "time,port,node,model,hardware,software,kind,code,text,old,new";
}

std::string CsvField(std::string_view text) {
  // Quoting is needed only for these four characters, and a field without them goes out as it is.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted("\"");
  for (const char c : text) {
    // Each quote is doubled inside the quoted field, so `say "hi", bye` becomes `"say ""hi"",
    // bye"`.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string EventCsvRow(const DriveEvent& event) {
  const std::string_view fields[] = {
      event.time,           event.drive.port,     event.drive.node, event.drive.model,
      event.drive.hardware, event.drive.software, event.kind,       event.code,
      event.text,           event.oldValue,       event.newValue,
  };
  std::string row;
  for (size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) row += ',';
    row += CsvField(fields[i]);
  }
  return row;
}

}  // namespace kv8::diagnostics
