#include "notify/update/update_look.h"

#include "notify/update/update_entry.h"

// Cloudflare and RFC 2136 read the record before they change it, and a URL
// with check= asks its resolver first; a plain URL's request is the update.
bool CanLookWithoutChanging(const UpdateEntry& entry) {
  return entry.kind == UpdateKindId::Cloudflare || entry.kind == UpdateKindId::DnsUpdate || !entry.check.empty();
}
