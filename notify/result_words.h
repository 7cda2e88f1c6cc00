// The status word that reports a failed run, for the failure bits it gathered.
#pragma once

#include <string>

// The CP932 word for the exact value of the result flags (not 0). Besides the
// table's seven values: a run that was cancelled or timed out with other
// failures too is reported as cancelled, and a refusal of one server together
// with the other server not found as the failure of both. Flags that no run
// gathers give the empty text (the status line then keeps what it shows).
std::string ResultWord(int flags);
