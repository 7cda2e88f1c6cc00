// The time-out of a session in milliseconds, for TIMER_TRANSFER_TIMEOUT.
#pragma once

// seconds × 1000; a negative setting gives 0, and one too large for the timer
// the longest time the timer can wait (so a session still ends, never hangs).
unsigned TransferTimeoutMs(int seconds);
