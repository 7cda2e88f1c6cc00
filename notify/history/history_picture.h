// The history as a picture: each address as a band from the first row that
// shows it (its change row, or a run that published it) to the row where it
// changed, or to now for the newest; each run and each update entry as a mark
// of success or failure. IPv4 and IPv6 have bands of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notify/history/history_csv.h"

struct HistoryBand {
  int family = 4;           // 4 or 6
  std::int64_t from = 0;    // UTC seconds
  std::int64_t to = 0;
  std::string address;
  bool held = false;        // still the address at the end (now)
};

struct HistoryMark {
  std::int64_t at = 0;
  bool update = false;      // an update entry's row; otherwise a run's
  bool success = false;
  std::size_t row = 0;      // its row in the rows given
};

struct HistoryPicture {
  std::vector<HistoryBand> bands;
  std::vector<HistoryMark> marks;
};

// rows in the file's order (which is the order of time; a row whose time
// cannot be read is left out); now: UTC seconds.
HistoryPicture BuildHistoryPicture(const std::vector<HistoryRow>& rows, std::int64_t now);
