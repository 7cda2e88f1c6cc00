// What the DNS module (platform/dns/module/, libtavek-dns.so) provides: the
// calls of platform/dns.h on ldns, so a start of the program maps neither ldns
// nor the crypto library it pulls in.
#pragma once

#include "platform/dns.h"

namespace platform::dns {

struct DnsModule {
  Answer (*queryAddresses)(const Server& server, const std::string& name, RecordType type, int timeoutMs);
  Answer (*findZone)(const Server& server, const std::string& name, int timeoutMs);
  UpdateResult (*sendUpdate)(const Server& server, const std::string& zone, const std::string& name,
                             const std::vector<Record>& records, int ttl, const TsigKey& key, int timeoutMs);
  std::string (*queryMessage)(const std::string& name, RecordType type);
  Answer (*readReply)(std::string_view message, const std::string& name, RecordType type);
};

namespace ldns {
Answer QueryAddresses(const Server& server, const std::string& name, RecordType type, int timeoutMs);
Answer FindZone(const Server& server, const std::string& name, int timeoutMs);
UpdateResult SendUpdate(const Server& server, const std::string& zone, const std::string& name,
                        const std::vector<Record>& records, int ttl, const TsigKey& key, int timeoutMs);
std::string QueryMessage(const std::string& name, RecordType type);
Answer ReadReply(std::string_view message, const std::string& name, RecordType type);
}  // namespace ldns

inline constexpr const char* kDnsModuleMissing = "DNS updates are not available: their module is not installed";

}  // namespace platform::dns
