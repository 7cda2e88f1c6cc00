// The calls of platform/dns.h on ldns: a resolver aimed at the one server (no
// recursion, TCP when a reply is truncated), UPDATE messages built with
// ldns_update_pkt_new and signed by ldns_update_pkt_tsig_add; ldns_send checks
// the reply's TSIG against the request's.
// The C++ headers first: ldns's headers define macros (such as __min and
// __max) that break libstdc++'s when clang reads them afterwards.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dns/dns_module.h"

#include <ldns/ldns.h>
#include <netdb.h>
#include <sys/socket.h>

namespace platform::dns::ldns {
namespace {

// Each network call builds a fresh resolver, sends one message and turns the reply into plain text
// and numbers, so no state is kept between calls. Lookups share one query helper and one address
// reader; the UPDATE path assembles its message in full, signs it, then sends it. A second pair of
// functions does no networking: one produces a query's wire bytes, the other parses reply bytes
// that the caller obtained. Failures are reported in the result's error text, or as an empty
// string where only bytes are returned. Objects from ldns are held by the owning pointers below,
// and released where ldns takes them over.
struct ResolverFree {
  void operator()(ldns_resolver* r) const { ldns_resolver_deep_free(r); }
};
struct PktFree {
  void operator()(ldns_pkt* p) const { ldns_pkt_free(p); }
};
// An rdf keeps its bytes in a separate allocation, so the deep variant is needed to free both.
struct RdfFree {
  void operator()(ldns_rdf* d) const { ldns_rdf_deep_free(d); }
};
// Frees the records along with the list, so a record pushed into such a list must not be freed
// elsewhere.
struct RrListFree {
  void operator()(ldns_rr_list* l) const { ldns_rr_list_deep_free(l); }
};
using Resolver = std::unique_ptr<ldns_resolver, ResolverFree>;
using Pkt = std::unique_ptr<ldns_pkt, PktFree>;
using Rdf = std::unique_ptr<ldns_rdf, RdfFree>;
using RrList = std::unique_ptr<ldns_rr_list, RrListFree>;

ldns_rr_type TypeOf(RecordType type) { return type == RecordType::A ? LDNS_RR_TYPE_A : LDNS_RR_TYPE_AAAA; }

// The closing dot marks a name as complete: "host.example" becomes "host.example.", a name that
// has the dot stays as it is, and an empty name becomes ".", the root.
std::string Absolute(const std::string& name) { return !name.empty() && name.back() == '.' ? name : name + "."; }

std::string StatusText(ldns_status status) { return ldns_get_errorstr_by_id(status); }

// Code 3 gives "NXDOMAIN"; when ldns returns no text the number itself is used. The text is
// allocated by ldns with malloc, hence the free after copying.
std::string RcodeText(int rcode) {
  char* text = ldns_pkt_rcode2str(static_cast<ldns_pkt_rcode>(rcode));
  std::string out = text != nullptr ? text : std::to_string(rcode);
  std::free(text);
  return out;
}

std::string RdfText(const ldns_rdf* rdf) {
  char* text = ldns_rdf2str(rdf);
  std::string out = text != nullptr ? text : "";
  std::free(text);
  return out;
}

// A resolver for server alone: its addresses (a name is looked up here), its
// port, the time-out split over two tries.
Resolver MakeResolver(const Server& server, int timeoutMs, std::string* error) {
  Resolver r(ldns_resolver_new());
  if (!r) {
    *error = "out of memory";
    return nullptr;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  // The "53" below only satisfies getaddrinfo; the port really used is set on the resolver further
  // down. The datagram hint keeps an address from being listed once per socket type.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  // An IPv6 literal may come in brackets, which getaddrinfo does not accept: "[::1]" has 5
  // characters, so the 3 from index 1 are kept, "::1".
  const std::string host = server.host.size() > 2 && server.host.front() == '['
                               ? server.host.substr(1, server.host.size() - 2)
                               : server.host;
  const int rc = getaddrinfo(host.c_str(), "53", &hints, &found);
  if (rc != 0) {
    *error = "the server " + server.host + " is not found (" + gai_strerror(rc) + ")";
    return nullptr;
  }
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    char text[NI_MAXHOST];
    // ldns takes addresses as rdata, so each one goes through its numeric text. One that cannot be
    // converted is skipped; it is an error only when none is left.
    if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    Rdf address(ldns_rdf_new_frm_str(a->ai_family == AF_INET6 ? LDNS_RDF_TYPE_AAAA : LDNS_RDF_TYPE_A, text));
    // The resolver stores its own clone, so address may be freed at the end of each pass.
    if (address) ldns_resolver_push_nameserver(r.get(), address.get());
  }
  freeaddrinfo(found);
  if (ldns_resolver_nameserver_count(r.get()) == 0) {
    *error = "the server " + server.host + " has no usable address";
    return nullptr;
  }
  ldns_resolver_set_port(r.get(), static_cast<uint16_t>(server.port));
  ldns_resolver_set_recursive(r.get(), false);
  ldns_resolver_set_dnssec(r.get(), false);
  ldns_resolver_set_fallback(r.get(), true);
  ldns_resolver_set_random(r.get(), false);
  ldns_resolver_set_retry(r.get(), 2);
  // No pause between the tries, which would otherwise add whole seconds to the wait.
  ldns_resolver_set_retrans(r.get(), 0);
  // 5000 ms gives 2500 per try, that is 2 s and 500000 us. The floor of 100 ms keeps a tiny or
  // zero time-out from leaving no time for a reply: 150 ms gives 75, raised to 100.
  const int perTry = std::max(timeoutMs / 2, 100);
  timeval tv{perTry / 1000, (perTry % 1000) * 1000};
  ldns_resolver_set_timeout(r.get(), tv);
  return r;
}

// Appends to answer the addresses whose owner is name itself. Records under another owner, such as
// the target of a CNAME, are left out. Finding nothing is no error: the list just stays as it was.
void ReadAddresses(const ldns_pkt* pkt, const std::string& name, RecordType type, Answer* answer) {
  Rdf owner(ldns_dname_new_frm_str(Absolute(name).c_str()));
  if (!owner) return;
  RrList rrs(ldns_pkt_rr_list_by_name_and_type(pkt, owner.get(), TypeOf(type), LDNS_SECTION_ANSWER));
  if (!rrs) return;
  for (size_t i = 0; i < ldns_rr_list_rr_count(rrs.get()); ++i) {
    const ldns_rr* rr = ldns_rr_list_rr(rrs.get(), i);
    // An address record has exactly one data field; a record without data would leave nothing to
    // read at index 0.
    if (ldns_rr_rd_count(rr) == 1) answer->addresses.push_back(RdfText(ldns_rr_rdf(rr, 0)));
  }
}

// The shared lookup: reply receives the packet for callers that read records from it. answered
// means that a DNS message came back, whatever its code, so NXDOMAIN counts as answered and error
// stays empty.
Answer Query(const Server& server, const std::string& name, ldns_rr_type type, int timeoutMs, Pkt* reply) {
  Answer answer;
  Resolver r = MakeResolver(server, timeoutMs, &answer.error);
  if (!r) return answer;
  Rdf owner(ldns_dname_new_frm_str(Absolute(name).c_str()));
  if (!owner) {
    answer.error = "\"" + name + "\" is no domain name";
    return answer;
  }
  ldns_pkt* pkt = nullptr;
  const ldns_status status = ldns_resolver_query_status(&pkt, r.get(), owner.get(), type, LDNS_RR_CLASS_IN, 0);
  // Ownership passes before the checks, so a packet delivered along with an error status is freed
  // too; pkt remains usable as a plain view of it.
  reply->reset(pkt);
  if (status != LDNS_STATUS_OK || pkt == nullptr) {
    answer.error = "no answer from " + server.host + " (" + StatusText(status) + ")";
    return answer;
  }
  answer.answered = true;
  answer.rcode = ldns_pkt_get_rcode(pkt);
  answer.rcodeText = RcodeText(answer.rcode);
  return answer;
}

// The error codes that a TSIG record itself carries, apart from the message's RCODE. Any other
// value, 0 for no error included, gives nullptr, and the caller then mentions no TSIG error.
const char* TsigErrorText(int error) {
  switch (error) {
    case 16: return "BADSIG";
    case 17: return "BADKEY";
    case 18: return "BADTIME";
    case 22: return "BADTRUNC";
    default: return nullptr;
  }
}

}  // namespace

// An answered result with no addresses means that the reply held none for this name and type;
// rcode tells an absent name from an absent type.
Answer QueryAddresses(const Server& server, const std::string& name, RecordType type, int timeoutMs) {
  Pkt reply;
  Answer answer = Query(server, name, TypeOf(type), timeoutMs, &reply);
  if (answer.answered) ReadAddresses(reply.get(), name, type, &answer);
  return answer;
}

Answer FindZone(const Server& server, const std::string& name, int timeoutMs) {
  Pkt reply;
  Answer answer = Query(server, name, LDNS_RR_TYPE_SOA, timeoutMs, &reply);
  if (!answer.answered) return answer;
  // Asked for a zone's own name, the server puts the SOA in the answer section; for a name inside
  // the zone it comes in the authority section of the negative reply. A query for
  // "host.example.org" can thus yield "example.org.", even with NXDOMAIN, which is why rcode is
  // not tested here.
  for (const ldns_pkt_section section : {LDNS_SECTION_ANSWER, LDNS_SECTION_AUTHORITY}) {
    RrList soa(ldns_pkt_rr_list_by_type(reply.get(), LDNS_RR_TYPE_SOA, section));
    if (soa && ldns_rr_list_rr_count(soa.get()) > 0) {
      answer.zone = RdfText(ldns_rr_owner(ldns_rr_list_rr(soa.get(), 0)));
      return answer;
    }
  }
  // Here answered stays true although error is set: the server replied, but without an SOA.
  answer.error = "the server's answer (" + answer.rcodeText + ") names no zone for " + name;
  return answer;
}

// Replaces the address sets of name by records in one signed message. ok is set only for a NOERROR
// reply whose signature was verified; any earlier return leaves it false with error filled in.
UpdateResult SendUpdate(const Server& server, const std::string& zone, const std::string& name,
                        const std::vector<Record>& records, int ttl, const TsigKey& key, int timeoutMs) {
  UpdateResult result;
  Resolver r = MakeResolver(server, timeoutMs, &result.error);
  if (!r) return result;
  Rdf zoneName(ldns_dname_new_frm_str(Absolute(zone).c_str()));
  Rdf owner(ldns_dname_new_frm_str(Absolute(name).c_str()));
  if (!zoneName || !owner) {
    result.error = "the name or the zone is no domain name";
    return result;
  }
  RrList updates(ldns_rr_list_new());
  // Going type by type puts each deletion ahead of that type's additions, as the server applies
  // updates in order; the reverse would delete what was just added. A type without records gets no
  // deletion: given only A records, the AAAA set at the name is left alone.
  for (const RecordType type : {RecordType::A, RecordType::AAAA}) {
    bool any = false;
    for (const Record& record : records) {
      if (record.type != type) continue;
      if (!any) {
        // Delete the RRset: class ANY, TTL 0, no data (RFC 2136 2.5.2).
        ldns_rr* deletion = ldns_rr_new();
        // Each record owns its owner name, so every one gets a clone; sharing owner would free it
        // several times.
        ldns_rr_set_owner(deletion, ldns_rdf_clone(owner.get()));
        ldns_rr_set_type(deletion, TypeOf(type));
        ldns_rr_set_class(deletion, LDNS_RR_CLASS_ANY);
        ldns_rr_set_ttl(deletion, 0);
        ldns_rr_list_push_rr(updates.get(), deletion);
        any = true;
      }
      ldns_rr* addition = ldns_rr_new_frm_type(TypeOf(type));
      Rdf data(ldns_rdf_new_frm_str(type == RecordType::A ? LDNS_RDF_TYPE_A : LDNS_RDF_TYPE_AAAA, record.address.c_str()));
      // The text must fit the record's type, so "::1" in an A record fails. Nothing has been sent
      // yet, so one bad address leaves the whole zone unchanged. The addition is not in the list
      // yet and must be freed by hand.
      if (addition == nullptr || !data) {
        ldns_rr_free(addition);
        result.error = "\"" + record.address + "\" is no address";
        return result;
      }
      ldns_rr_set_owner(addition, ldns_rdf_clone(owner.get()));
      ldns_rr_set_class(addition, LDNS_RR_CLASS_IN);
      ldns_rr_set_ttl(addition, static_cast<uint32_t>(ttl));
      // The record takes over the data, and the list then takes over the record.
      ldns_rr_set_rdf(addition, data.release(), 0);
      ldns_rr_list_push_rr(updates.get(), addition);
    }
  }
  // ldns_update_pkt_new takes the zone's name and copies the update list.
  Pkt request(ldns_update_pkt_new(zoneName.release(), LDNS_RR_CLASS_IN, nullptr, updates.get(), nullptr));
  if (!request) {
    result.error = "the UPDATE message cannot be built";
    return result;
  }
  // The resolver copies these strings, so the temporaries may go at the end of each statement.
  ldns_resolver_set_tsig_keyname(r.get(), Absolute(key.name).c_str());
  ldns_resolver_set_tsig_keydata(r.get(), key.secret.c_str());
  // ldns compares algorithm names in their dotted form: "hmac-sha256" becomes "hmac-sha256.".
  ldns_resolver_set_tsig_algorithm(r.get(), (key.algorithm + ".").c_str());
  // Signing comes last because the signature covers the whole message; a change to request after
  // this would make it invalid.
  ldns_status status = ldns_update_pkt_tsig_add(request.get(), r.get());
  if (status != LDNS_STATUS_OK) {
    result.error = "the UPDATE cannot be signed (" + StatusText(status) + ")";
    return result;
  }
  ldns_pkt* pkt = nullptr;
  // ldns_send keeps a reply whose TSIG fails, so that its RCODE can be told.
  status = ldns_send(&pkt, r.get(), request.get());
  Pkt reply(pkt);
  // Only a missing packet counts as no answer; a status that failed with a packet present is
  // judged further down.
  if (!reply) {
    result.error = "no answer from " + server.host + " (" + StatusText(status) + ")";
    return result;
  }
  result.rcode = ldns_pkt_get_rcode(reply.get());
  result.rcodeText = RcodeText(result.rcode);
  std::string tsigError;
  // Field 5 of a TSIG record's data is its error code, after algorithm, time, fudge, MAC and
  // original ID; the count check keeps a shorter record from being read past its end.
  if (const ldns_rr* tsig = ldns_pkt_tsig(reply.get()); tsig != nullptr && ldns_rr_rd_count(tsig) > 5) {
    const char* text = TsigErrorText(ldns_rdf2native_int16(ldns_rr_rdf(tsig, 5)));
    if (text != nullptr) tsigError = text;
  }
  // The RCODE goes before the signature check because a server that rejects the key may reply
  // unsigned. NOTAUTH with TSIG error 17 then reads "the server answered NOTAUTH (TSIG BADKEY)"
  // instead of a complaint about the signature.
  if (result.rcode != LDNS_RCODE_NOERROR) {
    result.error = "the server answered " + result.rcodeText + (tsigError.empty() ? "" : " (TSIG " + tsigError + ")");
  } else if (status != LDNS_STATUS_OK || ldns_pkt_tsig(reply.get()) == nullptr) {
    result.error = "the answer's TSIG is not verified (" +
                   (status != LDNS_STATUS_OK ? StatusText(status) : std::string("unsigned")) + ")";
  } else {
    result.ok = true;
  }
  return result;
}

// Returns the query in wire format for the caller to carry, or an empty string when name is no
// domain name or the message cannot be built. Unlike the queries sent above, it asks for
// recursion.
std::string QueryMessage(const std::string& name, RecordType type) {
  Rdf owner(ldns_dname_new_frm_str(Absolute(name).c_str()));
  if (!owner) return {};
  // ldns_pkt_query_new takes the name as it is.
  Pkt query(ldns_pkt_query_new(owner.release(), TypeOf(type), LDNS_RR_CLASS_IN, LDNS_RD));
  if (!query) return {};
  // A fixed ID makes the same name and type give the same bytes each time.
  ldns_pkt_set_id(query.get(), 0);
  uint8_t* wire = nullptr;
  size_t size = 0;
  if (ldns_pkt2wire(&wire, query.get(), &size) != LDNS_STATUS_OK) return {};
  // The size is passed because wire data contains zero bytes, at which a plain C string would end.
  std::string out(reinterpret_cast<const char*>(wire), size);
  std::free(wire);
  return out;
}

// The counterpart of QueryMessage: fills the same fields as QueryAddresses, but from bytes in
// hand. Pass the name and type that were asked for, since they select the records.
Answer ReadReply(std::string_view message, const std::string& name, RecordType type) {
  Answer answer;
  ldns_pkt* pkt = nullptr;
  const ldns_status status =
      ldns_wire2pkt(&pkt, reinterpret_cast<const uint8_t*>(message.data()), message.size());
  Pkt reply(pkt);
  if (status != LDNS_STATUS_OK || !reply) {
    answer.error = "the answer is no DNS message (" + StatusText(status) + ")";
    return answer;
  }
  answer.answered = true;
  answer.rcode = ldns_pkt_get_rcode(reply.get());
  answer.rcodeText = RcodeText(answer.rcode);
  ReadAddresses(reply.get(), name, type, &answer);
  return answer;
}

}  // namespace platform::dns::ldns
