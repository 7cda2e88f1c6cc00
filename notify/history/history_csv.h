// The rows of HISTORY.CSV and their text: UTF-8, RFC 4180 (fields quoted when
// they hold a comma, a quote or a line break, quotes doubled, CR LF after each
// row), a header line "time,event,address,address6,detail". The time is the
// local time with its offset from UTC (RFC 3339, "2027-01-02T17:45:06+09:00").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kHistoryHeader = "time,event,address,address6,detail\r\n";

struct HistoryRow {
  std::string time;      // RFC 3339 with offset, as written
  std::string event;     // change, start, end, manual, change-run, update
  std::string address;   // IPv4, or empty
  std::string address6;  // IPv6, or empty
  std::string detail;    // the old address, the result word, or the URL and its outcome

  bool operator==(const HistoryRow&) const = default;
};

// A row's line, with its CR LF.
std::string HistoryLine(const HistoryRow& row);

// The rows of a file's text, without its header; a row cut short at the end
// (no line end, or an open quote) is left out. A row with other than five
// fields is left out too: the file may have been edited by hand.
std::vector<HistoryRow> ParseHistory(std::string_view text);

// The time text of a local wall time (seconds since 1970 of the local
// calendar) with the given offset from UTC.
std::string HistoryTime(std::int64_t localSeconds, int utcOffsetSeconds);
// Seconds since 1970-01-01 00:00 UTC of a time text ("YYYY-MM-DDTHH:MM:SS"
// with "Z" or "+HH:MM"/"-HH:MM"); nullopt when it is not one.
std::optional<std::int64_t> HistoryUtcSeconds(std::string_view time);
// A date the command line takes: "YYYY-MM-DD" (its local midnight), or a full
// time text; nullopt when it is neither. localOffset: the local offset then.
std::optional<std::int64_t> SinceUtcSeconds(std::string_view date, int localOffsetSeconds);
