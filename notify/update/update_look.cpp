#include "notify/update/update_look.h"

#include "notify/update/update_entry.h"

// Plain URLs are the only kind so far.
bool CanLookWithoutChanging(const UpdateEntry&) { return false; }
