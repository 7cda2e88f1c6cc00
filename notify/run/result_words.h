// The status word that reports a failed run, for the failure bits it gathered.
#pragma once

#include <string>

// The CP932 word for the exact value of the result flags (not 0). Besides the
// table's seven values: a run that was cancelled or timed out with other
// failures too is reported as cancelled, and a refusal of one server together
// with the other server not found as the failure of both. A failed update
// (RESULT_URL_FAILED) is "URL更新異常終了", preceded by "FTP&" and "ﾒｰﾙ&" for the
// sessions that failed too (a server not found counting as a failure). Flags that no run
// gathers give the empty text (the status line then keeps what it shows).
std::string ResultWord(int flags);
// The same word as the sources write it (Japanese, UTF-8) whatever the
// language in use, for what is stored (the history); "" where there is none.
const char* ResultWordKey(int flags);
