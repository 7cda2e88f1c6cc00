// platform/dns.h: the calls go to the DNS module, loaded with the first one.
#include <algorithm>

#include "platform/dns/dns_module.h"
#include "platform/system/module_loader.h"

namespace platform::dns {
namespace {

const DnsModule* TheDnsModule() { return modules::Load<DnsModule>("dns"); }

Answer NoModule() {
  Answer answer;
  answer.error = kDnsModuleMissing;
  return answer;
}

}  // namespace

Answer QueryAddresses(const Server& server, const std::string& name, RecordType type, int timeoutMs) {
  const DnsModule* m = TheDnsModule();
  return m != nullptr ? m->queryAddresses(server, name, type, timeoutMs) : NoModule();
}

Answer FindZone(const Server& server, const std::string& name, int timeoutMs) {
  const DnsModule* m = TheDnsModule();
  return m != nullptr ? m->findZone(server, name, timeoutMs) : NoModule();
}

UpdateResult SendUpdate(const Server& server, const std::string& zone, const std::string& name,
                        const std::vector<Record>& records, int ttl, const TsigKey& key, int timeoutMs) {
  const DnsModule* m = TheDnsModule();
  if (m == nullptr) {
    UpdateResult result;
    result.error = kDnsModuleMissing;
    return result;
  }
  return m->sendUpdate(server, zone, name, records, ttl, key, timeoutMs);
}

std::string QueryMessage(const std::string& name, RecordType type) {
  const DnsModule* m = TheDnsModule();
  return m != nullptr ? m->queryMessage(name, type) : std::string();
}

Answer ReadReply(std::string_view message, const std::string& name, RecordType type) {
  const DnsModule* m = TheDnsModule();
  return m != nullptr ? m->readReply(message, name, type) : NoModule();
}

bool IsTsigSecret(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  const std::size_t pad = text.find('=');
  if (pad != std::string_view::npos && (pad + 2 < text.size() || text.find_first_not_of('=', pad) != std::string_view::npos)) {
    return false;
  }
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(pad, text.size())), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  });
}

}  // namespace platform::dns
