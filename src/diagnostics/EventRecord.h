#pragma once

#include <string>
#include <string_view>

// One event of a drive's life as the event log keeps it: when, on which line and drive, what
// happened and, for a value that changed, what it was and became. The same row goes to the day's
// file, to the window and to an export.
namespace kv8::diagnostics {

// Who the event concerns: the port and node of the session and the drive's identity as the last
// identification read it (empty before one).
struct EventDrive {
  std::string port;
  std::string node;
  std::string model;
  std::string hardware;
  std::string software;
};

struct DriveEvent {
  // ISO 8601 local time with milliseconds and the zone's offset: "2026-12-15T06:12:03.123+01:00".
  std::string time;
  EventDrive drive;
  std::string kind;  // alarm, state, link, drive, connection, command, parameter, …
  std::string code;  // the alarm's bit, the command, the parameter's name, …
  std::string text;  // in the caption language of the moment it happened
  std::string oldValue;
  std::string newValue;
  // How the text is found again in another language (see EventLog::Text); empty: it is not.
  std::string textKey;
};

// "time,port,node,model,hardware,software,kind,code,text,old,new"
std::string_view EventCsvHeader();
// One field as RFC 4180 has it: quoted when it holds a comma, a quote or a line end, its quotes
// doubled.
std::string CsvField(std::string_view text);
// The event's row, without its line end.
std::string EventCsvRow(const DriveEvent& event);

}  // namespace kv8::diagnostics
