#include "notify/update/kinds/update_kind.h"

namespace {

struct KindEntry {
  UpdateKindId id;
  std::unique_ptr<UpdateKind> (*make)(const UpdateEntry&, UpdateKindHost&);
};

constexpr KindEntry kKinds[] = {
    {UpdateKindId::Url, &MakeUrlKind},
    {UpdateKindId::Cloudflare, &MakeCloudflareKind},
    {UpdateKindId::DnsUpdate, &MakeDnsUpdateKind},
};

}  // namespace

std::unique_ptr<UpdateKind> MakeUpdateKind(const UpdateEntry& entry, UpdateKindHost& host) {
  for (const KindEntry& k : kKinds) {
    if (k.id == entry.kind) return k.make(entry, host);
  }
  return nullptr;
}

void ReadRateLimit(const platform::http::Response& response, UpdateKindResult& result) {
  if (response.status != 429 && response.status != 503) return;
  if (response.retryAfterSeconds >= 0) {
    result.retryAfter = response.retryAfterSeconds;
  } else if (response.status == 429) {
    result.rateLimited = true;
  }
}
