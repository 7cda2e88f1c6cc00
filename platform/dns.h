// DNS for the update list: a name server asked for a name's addresses and for
// the zone that holds it, an RFC 2136 UPDATE signed with TSIG (RFC 8945), and
// the wire messages of DNS over HTTPS (RFC 8484). The messages and TSIG are
// NLnet Labs' ldns, in the DNS module (libtavek-dns.so), loaded with the first
// use; without it each call fails with a reason that says so.
//
// The server calls block for up to their time-out (UDP, and TCP when an answer
// comes truncated): call them on a worker thread (platform/background.h).
// Nothing here logs anything, so a key's secret may be passed freely.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::dns {

enum class RecordType { A, AAAA };

struct Server {
  std::string host;  // an address or a name
  int port = 53;
};

struct TsigKey {
  std::string name;
  std::string secret;     // base64, as tsig-keygen writes it
  std::string algorithm;  // "hmac-sha256" or "hmac-sha512"
};

struct Answer {
  bool answered = false;  // a reply came (whatever its RCODE)
  int rcode = 0;
  std::string rcodeText;               // "NOERROR", "NXDOMAIN", "REFUSED", ...
  std::vector<std::string> addresses;  // the name's records of the type asked, as text
  std::string zone;                    // FindZone: the zone's name, with its final dot
  std::string error;                   // why no usable reply came, in English
};

// The addresses of name's A or AAAA RRset as server answers it (no recursion asked).
Answer QueryAddresses(const Server& server, const std::string& name, RecordType type, int timeoutMs);
// The zone that holds name: the owner of the SOA in the answer or the authority section.
Answer FindZone(const Server& server, const std::string& name, int timeoutMs);

struct Record {
  RecordType type;
  std::string address;
};

struct UpdateResult {
  bool ok = false;  // NOERROR, and the reply's TSIG verified
  int rcode = -1;   // -1 when no reply came
  std::string rcodeText;
  std::string error;  // what went wrong, in English (the RCODE, a TSIG error, no reply)
};

// One UPDATE of zone: for each type among records, name's RRset of that type
// deleted and the records of that type added with ttl; signed with key, the
// reply's RCODE read and its TSIG verified.
UpdateResult SendUpdate(const Server& server, const std::string& zone, const std::string& name,
                        const std::vector<Record>& records, int ttl, const TsigKey& key, int timeoutMs);

// A query for name's A or AAAA records as a DNS message with id 0 (RFC 8484's
// GET form); empty when name is no domain name.
std::string QueryMessage(const std::string& name, RecordType type);
// A reply message read for name's records of type (answered false with why
// when it is no DNS message).
Answer ReadReply(std::string_view message, const std::string& name, RecordType type);

// Whether text is base64 that ldns takes as a TSIG secret.
bool IsTsigSecret(std::string_view text);

}  // namespace platform::dns
