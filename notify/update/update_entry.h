// One line of the update list; the fields are separated by blanks or tabs. The
// first names where the update goes, in one of three kinds:
//
//   a URL with template keywords, optionally followed by a method and a body
//   file, and by the optional fields pin= (the SHA-256 fingerprint of a
//   self-hosted server's certificate), name= with check= (the DNS-over-HTTPS
//   resolver asked for the name's addresses first) and header=NAME:VALUE
//   (repeatable; a blank in VALUE written %20):
//     https://user:pass@dyn.example.net/nic/update?hostname=home.example.net&myip=%IPADDRESS%
//     https://hooks.example.org/address POST hook.json
//     https://nas.home.example:8443/ddns?ip=%IPADDRESS% pin=AB:CD:...
//     https://dyn.example.net/update?ip=%IPADDRESS% name=home.example.net check=https://dns.example/dns-query
//
//   Cloudflare's API: cloudflare://TOKEN@ZONE/NAME[?type=A|AAAA|both&ttl=N&proxied=0|1],
//   optionally followed by api=URL and pin=;
//
//   a name server by RFC 2136 with TSIG:
//   dnsupdate://KEYNAME:SECRET@SERVER[:PORT]/NAME[?type=A|AAAA|both&ttl=N&alg=hmac-sha256|hmac-sha512&zone=ZONE]
//   (the secret in base64, its "/" written %2F).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class UpdateKindId { Url, Cloudflare, DnsUpdate };

// Which address records an entry keeps.
enum class RecordTypes { A, AAAA, Both };

struct UpdateEntry {
  UpdateKindId kind = UpdateKindId::Url;
  std::string url;       // the first field as written, keywords unexpanded
  std::string method;    // URL: GET, POST, PUT, PATCH or DELETE
  std::string bodyFile;  // URL: a template file sent as the body (POST, PUT, PATCH), or empty
  std::string pin;       // the pinned fingerprint, or empty
  std::string name;      // URL: name=, the host whose addresses check= asks for
  std::string check;     // URL: check=, a DNS-over-HTTPS resolver's URL
  std::vector<std::string> headers;  // URL: header= values, "NAME:VALUE" (%20 already a blank)
  std::string api;       // Cloudflare: api=, the API's base URL (without a final "/")

  // Cloudflare and RFC 2136: the parts of the first field, percent-decoded.
  std::string user;    // the API token, or the TSIG key's name
  std::string secret;  // the TSIG secret (base64)
  std::string server;  // the zone's name (Cloudflare) or the name server's host
  int port = 53;       // the name server's port
  std::string record;  // the record's name as written after "/"
  RecordTypes types = RecordTypes::A;
  int ttl = 0;         // Cloudflare: 1 is automatic; RFC 2136: seconds
  bool ttlGiven = false;
  int proxied = -1;    // Cloudflare: 0 or 1, -1 left as it is
  std::string algorithm = "hmac-sha256";
  std::string zone;    // RFC 2136: zone=, empty to ask the server's SOA
};

inline constexpr const char* kCloudflareApi = "https://api.cloudflare.com/client/v4";

enum class UpdateEntryError {
  None,
  Empty,
  NotHttp,           // the first field begins with none of the kinds' schemes
  NoHost,
  UnknownMethod,
  BodyNotAllowed,    // a body file after GET or DELETE
  TooManyFields,
  BadPin,            // pin= without a SHA-256 fingerprint
  PinNeedsHttps,
  PasswordNeedsHttps,  // credentials would go out in clear
  UnencodedUserInfo,   // a user name or password holding / ? # @ as they stand
  BadCloudflare,       // not cloudflare://TOKEN@ZONE/NAME
  BadDnsUpdate,        // not dnsupdate://KEYNAME:SECRET@SERVER[:PORT]/NAME
  BadSecret,           // the TSIG secret is no base64
  BadOption,           // an unknown ?option or a value out of its range
  CheckNeedsName,      // name= and check= go together
  BadCheck,            // check= or api= is no http(s) URL
  BadHeader,           // header= without NAME:VALUE
  HeaderNeedsHttps,    // a header holding a secret over http://
  FieldNotForKind,     // a method, body file, name=, check=, header= or api= where the kind has none
};

// The entry of a line (its CR already removed); nullopt with *error set when
// the line is no entry.
std::optional<UpdateEntry> ParseUpdateEntry(std::string_view line, UpdateEntryError* error);

// Why a line is no entry: in English for the log, and in Japanese (CP932) for
// the list editor's message.
const char* UpdateEntryErrorText(UpdateEntryError error);
std::string UpdateEntryErrorMessage(UpdateEntryError error);

// How many exchanges the entry makes at most, each within the run's time-out:
// a URL's request and its checks, Cloudflare's zone lookup and a lookup and a
// change per record type, RFC 2136's zone and record queries and the UPDATE.
int UpdateEntryExchanges(const UpdateEntry& entry);

// The kind's name for the log and the list: "URL", "Cloudflare", "RFC 2136".
const char* UpdateKindName(UpdateKindId kind);

// Whether a header= of this name carries a secret (authorization, tokens, keys,
// passwords, cookies): such a header is only sent over https:// and its value
// is never shown.
bool HeaderHoldsSecret(std::string_view header);

// A line as the log and the list editor show it: every password, token, TSIG
// secret and secret header value replaced by "***". A line that is no entry
// has its URL password masked.
std::string MaskedEntry(std::string_view line);
