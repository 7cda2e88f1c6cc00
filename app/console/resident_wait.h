// How long a command-line transfer waits for the resident instance that took
// its request: the resident's run is bounded by its own time-outs, and a
// resident that keeps sending lines without an end is given up at this limit.
#pragma once

#include <cstddef>

// What the run is given beyond its sessions' time-outs: finding the own
// address, dialling and hanging up, each session's farewell.
inline constexpr int kResidentMarginMs = 2 * 60 * 1000;

// The whole wait for a run with the "Timeout" setting timeoutSec: the FTP
// upload, the mail and each of the update list's updateExchanges (a URL
// entry's request; the several lookups and changes of a check, a Cloudflare or
// an RFC 2136 entry) end within that time-out, one after the other; then the
// margin. At most INT_MAX.
int ResidentWaitMs(int timeoutSec, std::size_t updateExchanges);

// The same with the "Timeout" setting and the update list of the settings
// directory (the current directory).
int ResidentWaitMs();
