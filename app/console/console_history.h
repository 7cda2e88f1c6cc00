// `--history [--since DATE]`: HISTORY.CSV's rows on standard output, header
// first, as CSV (CR LF after each row); with a date, only the rows from its
// local midnight (or from the time given) on. Returns the exit status.
#pragma once

#include <string>

int PrintHistoryFromCommandLine(const std::string& since);
