// A dnsupdate:// entry: the name server is asked for the record's current
// RRset of each type first; the types whose RRset is not the run's address
// alone are replaced in one RFC 2136 UPDATE signed with TSIG (the RRset
// deleted, the address added), whose RCODE and TSIG are checked. The zone is
// zone= or the owner of the server's SOA answer. The DNS work blocks, so it
// runs on a worker thread.
#include <memory>
#include <vector>

#include "notify/update/kinds/update_kind.h"
#include "platform/dns.h"
#include "platform/text.h"

namespace {

namespace dns = platform::dns;

struct Work {
  // In.
  dns::Server server;
  std::string name;
  std::string zone;
  std::vector<dns::Record> wanted;
  int ttl = 300;
  dns::TsigKey key;
  int timeoutMs = 60000;
  // Out.
  std::vector<std::string> notes;  // log lines, no secret
  std::string failure;             // empty when the entry succeeded
  bool changed = false;
};

const char* TypeName(dns::RecordType type) { return type == dns::RecordType::A ? "A" : "AAAA"; }

void Run(Work& w) {
  if (w.zone.empty()) {
    const dns::Answer zone = dns::FindZone(w.server, w.name, w.timeoutMs);
    if (zone.zone.empty()) {
      w.failure = "the zone of " + w.name + " is not found: " + (zone.error.empty() ? zone.rcodeText : zone.error);
      return;
    }
    w.zone = zone.zone;
  }
  std::vector<dns::Record> changes;
  for (const dns::Record& record : w.wanted) {
    const dns::Answer current = dns::QueryAddresses(w.server, w.name, record.type, w.timeoutMs);
    if (!current.answered) {
      w.failure = current.error;
      return;
    }
    if (current.addresses.size() == 1 && current.addresses[0] == record.address) {
      w.notes.push_back(w.name + " " + TypeName(record.type) + " already holds " + record.address + ": unchanged");
      continue;
    }
    w.notes.push_back(w.name + " " + TypeName(record.type) + " holds " +
                      (current.addresses.empty() ? std::string("none") : current.addresses[0]) + ", set to " +
                      record.address);
    changes.push_back(record);
  }
  if (changes.empty()) return;
  const dns::UpdateResult update = dns::SendUpdate(w.server, w.zone, w.name, changes, w.ttl, w.key, w.timeoutMs);
  if (!update.ok) {
    w.failure = "UPDATE of zone " + w.zone + " refused: " + update.error;
    return;
  }
  w.changed = true;
  w.notes.push_back("UPDATE of zone " + w.zone + ": " + update.rcodeText);
}

class DnsUpdateKind : public UpdateKind {
 public:
  DnsUpdateKind(const UpdateEntry& entry, UpdateKindHost& host) : entry_(entry), host_(host) {}

  void Start() override {
    auto work = std::make_shared<Work>();
    work->server = {platform::text::ToUtf8(entry_.server), entry_.port};
    work->zone = platform::text::ToUtf8(entry_.zone);
    work->name = platform::text::ToUtf8(entry_.record);
    if (!work->zone.empty() && work->name.find('.') == std::string::npos) work->name += "." + work->zone;
    while (!work->name.empty() && work->name.back() == '.') work->name.pop_back();
    work->ttl = entry_.ttl;
    work->key = {platform::text::ToUtf8(entry_.user), entry_.secret, entry_.algorithm};
    work->timeoutMs = static_cast<int>(host_.TimeoutMs());
    where_ = work->server.host + ":" + std::to_string(work->server.port);
    if (entry_.types != RecordTypes::AAAA) work->wanted.push_back({dns::RecordType::A, host_.Values().address});
    if (entry_.types != RecordTypes::A) work->wanted.push_back({dns::RecordType::AAAA, host_.Address6()});
    for (const dns::Record& r : work->wanted) {
      if (r.address.empty()) {
        UpdateKindResult result;
        result.text = "RFC 2136 update failed!! " + work->name + ": no " +
                      (r.type == dns::RecordType::A ? "IPv4" : "IPv6") + " address for its " + TypeName(r.type) + " record";
        return host_.Finish(result);
      }
    }
    host_.Log("RFC 2136 update: " + work->name + " at " + where_ + " with key " + work->key.name);
    host_.Background([work] { Run(*work); }, [this, work] { Ended(*work); });
  }

 private:
  void Ended(const Work& work) {
    for (const std::string& note : work.notes) host_.Log("RFC 2136 update: " + note);
    UpdateKindResult result;
    if (!work.failure.empty()) {
      result.text = "RFC 2136 update failed!! " + work.name + " at " + where_ + ": " + work.failure;
      result.note = work.failure;
    } else {
      result.state = work.changed ? UpdateKindResult::State::Updated : UpdateKindResult::State::Unchanged;
      result.text = work.changed ? "updated" : "unchanged";
    }
    host_.Finish(result);
  }

  UpdateEntry entry_;
  UpdateKindHost& host_;
  std::string where_;
};

}  // namespace

std::unique_ptr<UpdateKind> MakeDnsUpdateKind(const UpdateEntry& entry, UpdateKindHost& host) {
  return std::make_unique<DnsUpdateKind>(entry, host);
}
