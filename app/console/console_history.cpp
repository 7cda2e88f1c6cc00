/*
 * Prints the stored history rows to standard output, optionally from a given time on. The output
 * is collected first and written at the end, so a bad date or an unreadable history leaves
 * standard output empty.
 */
#include "app/console/console_history.h"

#include <cstdio>

#include "notify/history/history_log.h"
#include "notify/run/console_host.h"
#include "platform/clock.h"
#include "platform/time_zone.h"

int PrintHistoryFromCommandLine(const std::string& since) {
  std::optional<std::int64_t> from;
  if (!since.empty()) {
    const std::int64_t local = platform::Now().localSeconds;
    from = SinceUtcSeconds(since, platform::UtcOffsetSeconds(local));
    if (!from) {
      std::fputs(("tavek: --since takes a date (YYYY-MM-DD), not '" + since + "'\n").c_str(), stderr);
      return EXIT_USAGE;
    }
  }
  std::string error;
  const std::optional<std::vector<HistoryRow>> rows = HistoryLog().Read(&error);
  if (!rows) {
    std::fputs(("tavek: " + std::string(kHistoryFile) + ": " + error + "\n").c_str(), stderr);
    return EXIT_SETTINGS;
  }
  std::string out = kHistoryHeader;
  for (const HistoryRow& row : *rows) {
    if (from) {
      // With a limit set, a row whose time cannot be read is dropped, as it cannot be compared;
      // without one it is printed like the others.
      const std::optional<std::int64_t> at = HistoryUtcSeconds(row.time);
      if (!at || *at < *from) continue;
    }
    out += HistoryLine(row);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return 0;
}
