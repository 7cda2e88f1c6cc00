/*
 * Turns history rows into CSV lines and back, and converts between their time text and counts of
 * seconds. HistoryLine quotes what ParseHistory unquotes, so a field with a comma, quote or line
 * break survives the round trip. The time functions rest on a day count from 1970-01-01: ParseDate
 * serves both HistoryUtcSeconds and SinceUtcSeconds, and HistoryTime goes the other way. No state
 * is kept between calls.
 */
#include "notify/history/history_csv.h"

#include <cstdio>

namespace {

bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

void AppendField(std::string& line, std::string_view field) {
  if (!NeedsQuotes(field)) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to begin in March, which puts the leap day last; January and February count
  // with the year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
  // 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool Digits(std::string_view text, std::size_t at, std::size_t n, int& value) {
  // A text too short fails here, before the loop could index past its end. After false, value may
  // hold a partial number.
  if (at + n > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// "YYYY-MM-DD" at the start of text: the days since 1970.
std::optional<std::int64_t> ParseDate(std::string_view text) {
  int y = 0, m = 0, d = 0;
  // Digits checks its own range, but text[4] and text[7] are read directly, so the size test must
  // come before them. Text after the tenth character is ignored, which lets HistoryUtcSeconds pass
  // a full time.
  if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, m) || text[7] != '-' ||
      !Digits(text, 8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31) {
    return std::nullopt;
  }
  return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

}  // namespace

std::string HistoryLine(const HistoryRow& row) {
  std::string line;
  AppendField(line, row.time);
  for (const std::string* field : {&row.event, &row.address, &row.address6, &row.detail}) {
    line += ',';
    AppendField(line, *field);
  }
  return line + "\r\n";
}

std::vector<HistoryRow> ParseHistory(std::string_view text) {
  std::vector<HistoryRow> rows;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool header = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote stands for one and both characters are consumed; a single quote closes the
      // quoted part.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        i += 2;
        continue;
      }
      if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      ++i;
      continue;
    }
    if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      // CR LF, a lone LF and a lone CR each end a row. The LF of a pair is skipped below, or it
      // would count as a further, empty row.
      const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
      fields.push_back(std::move(field));
      field.clear();
      if (!header && fields.size() == 5) {
        rows.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2]), std::move(fields[3]),
                        std::move(fields[4])});
      }
      // The first line is the header when it says so; a file without one starts with a row.
      if (header && !(fields.size() == 5 && fields[0] == "time")) {
        header = false;
        if (fields.size() == 5) {
          rows.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2]), std::move(fields[3]),
                          std::move(fields[4])});
        }
      }
      header = false;
      fields.clear();
      if (crlf) ++i;
    } else {
      field += c;
    }
    ++i;
  }
  // Rows are pushed only at a line end, so whatever field and fields still hold here is an
  // unfinished row and is dropped.
  return rows;
}

std::string HistoryTime(std::int64_t localSeconds, int utcOffsetSeconds) {
  std::int64_t days = localSeconds / 86400;
  std::int64_t rest = localSeconds % 86400;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 gives days 0 and rest
  // -1, corrected to day -1 and 86399, 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days (Howard Hinnant's algorithm).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  // The sign is printed separately, so hours and minutes come from the magnitude: -12600 gives
  // "-03:30".
  const int offset = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<long long>(y), m, d,
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60),
                utcOffsetSeconds < 0 ? '-' : '+', offset / 3600, offset / 60 % 60);
  return text;
}

std::optional<std::int64_t> HistoryUtcSeconds(std::string_view time) {
  const std::optional<std::int64_t> days = ParseDate(time);
  int h = 0, mi = 0, s = 0;
  if (!days || time.size() < 20 || (time[10] != 'T' && time[10] != ' ') || !Digits(time, 11, 2, h) ||
      time[13] != ':' || !Digits(time, 14, 2, mi) || time[16] != ':' || !Digits(time, 17, 2, s) || h > 23 ||
      mi > 59 || s > 60) {
    return std::nullopt;
  }
  const std::int64_t local = *days * 86400 + h * 3600 + mi * 60 + s;
  const std::string_view zone = time.substr(19);
  if (zone == "Z") return local;
  int oh = 0, om = 0;
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, oh) || zone[3] != ':' ||
      !Digits(zone, 4, 2, om)) {
    return std::nullopt;
  }
  const int offset = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
  // Local time is ahead of UTC by a positive offset, so it is subtracted: 17:45:06+09:00 is
  // 08:45:06 UTC.
  return local - offset;
}

std::optional<std::int64_t> SinceUtcSeconds(std::string_view date, int localOffsetSeconds) {
  if (date.size() == 10) {
    const std::optional<std::int64_t> days = ParseDate(date);
    if (!days) return std::nullopt;
    // Local midnight in UTC: 2027-01-02 is day 20820, and with an offset of 32400 the result is
    // 1798848000 - 32400 = 1798815600.
    return *days * 86400 - localOffsetSeconds;
  }
  return HistoryUtcSeconds(date);
}
