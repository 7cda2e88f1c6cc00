// The time-out of a session in milliseconds, for TIMER_TRANSFER_TIMEOUT.
#pragma once

// seconds × 1000. A setting of 0 or less is taken as the default (a timer of
// 0 ms would cancel every run at once), and one too large for the timer gives
// the longest time the timer can wait (so a session still ends, never hangs).
unsigned TransferTimeoutMs(int seconds);
