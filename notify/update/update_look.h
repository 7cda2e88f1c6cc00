// Where a kind of update entry that can look without changing plugs into the
// test of an entry: a kind that can read what its update would change (a DNS
// kind reads the record first) says so here, and its test then looks and says
// what it would change, sending no update. A plain URL cannot look: any
// request may be the update itself, so its test asks before it sends.
#pragma once

struct UpdateEntry;

bool CanLookWithoutChanging(const UpdateEntry& entry);
