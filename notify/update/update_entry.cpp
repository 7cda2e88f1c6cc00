#include "notify/update/update_entry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "notify/update/update_url.h"
#include "platform/dns.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tls.h"

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Upper(text.substr(0, prefix.size())) == Upper(prefix);
}

std::optional<UpdateEntry> Fail(UpdateEntryError* error, UpdateEntryError why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

// Whether the URL looks like a user name or password whose "/", "?", "#" or "@"
// was written as it stands: the authority then ends inside it, and the rest of
// the password would reach the log and the server as part of the address. Such
// a URL has a port that is no number, an "@" in its path or fragment, or (with
// no user information) an "@" in its query before any "=" or "&".
bool UserInfoLeftUnencoded(const UrlAuthority& a, std::string_view url) {
  std::string_view host = a.host;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    host = close == std::string_view::npos ? std::string_view() : host.substr(close + 1);
  }
  if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  }
  const std::string_view rest = url.substr(a.end);
  const std::size_t hash = rest.find('#');
  const std::string_view beforeHash = rest.substr(0, hash);
  if (hash != std::string_view::npos && rest.find('@', hash) != std::string_view::npos) return true;
  const std::size_t question = beforeHash.find('?');
  if (beforeHash.substr(0, question).find('@') != std::string_view::npos) return true;
  if (a.hasUserInfo || question == std::string_view::npos) return false;
  const std::string_view query = beforeHash.substr(question + 1);
  const std::size_t at = query.find('@');
  return at != std::string_view::npos && query.substr(0, at).find_first_of("=&") == std::string_view::npos;
}

bool IsHttpUrl(std::string_view url) {
  return (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")) && !SplitAuthority(url).host.empty();
}

bool ParseInt(std::string_view text, int low, int high, int* out) {
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  *out = static_cast<int>(value);
  return true;
}

// The "?name=value&..." options of a cloudflare:// or dnsupdate:// target.
bool ParseOptions(std::string_view query, UpdateEntry& entry) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string key = Upper(pair.substr(0, eq));
    const std::string value = PercentDecode(pair.substr(eq + 1));
    const bool cloudflare = entry.kind == UpdateKindId::Cloudflare;
    if (key == "TYPE") {
      const std::string type = Upper(value);
      if (type == "A") entry.types = RecordTypes::A;
      else if (type == "AAAA") entry.types = RecordTypes::AAAA;
      else if (type == "BOTH") entry.types = RecordTypes::Both;
      else return false;
    } else if (key == "TTL") {
      if (!ParseInt(value, 1, 2147483647, &entry.ttl)) return false;
      entry.ttlGiven = true;
    } else if (key == "PROXIED" && cloudflare) {
      if (value != "0" && value != "1") return false;
      entry.proxied = value == "1" ? 1 : 0;
    } else if (key == "ALG" && !cloudflare) {
      const std::string alg = Upper(value);
      if (alg != "HMAC-SHA256" && alg != "HMAC-SHA512") return false;
      entry.algorithm = alg == "HMAC-SHA256" ? "hmac-sha256" : "hmac-sha512";
    } else if (key == "ZONE" && !cloudflare && !value.empty()) {
      entry.zone = value;
    } else {
      return false;
    }
  }
  return true;
}

// cloudflare://TOKEN@ZONE/NAME?options and dnsupdate://KEYNAME:SECRET@SERVER[:PORT]/NAME?options.
UpdateEntryError ParseDnsTarget(std::string_view target, std::size_t schemeLength, UpdateEntry& entry) {
  const bool cloudflare = entry.kind == UpdateKindId::Cloudflare;
  const UpdateEntryError form = cloudflare ? UpdateEntryError::BadCloudflare : UpdateEntryError::BadDnsUpdate;
  std::string_view rest = target.substr(schemeLength);
  const std::size_t question = rest.find('?');
  const std::string_view query = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
  rest = rest.substr(0, question);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return form;
  const std::string_view authority = rest.substr(0, slash);
  entry.record = PercentDecode(rest.substr(slash + 1));
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos || entry.record.empty() || entry.record.find('/') != std::string::npos) return form;
  const std::string_view userInfo = authority.substr(0, at);
  std::string_view host = authority.substr(at + 1);
  if (userInfo.find('#') != std::string_view::npos || rest.find('#') != std::string_view::npos) {
    return UpdateEntryError::UnencodedUserInfo;
  }
  if (cloudflare) {
    entry.user = PercentDecode(userInfo);
    entry.server = PercentDecode(host);
    entry.ttl = 1;
    if (entry.user.empty() || entry.server.empty()) return form;
  } else {
    const std::size_t colon = userInfo.find(':');
    if (colon == std::string_view::npos) return form;
    entry.user = PercentDecode(userInfo.substr(0, colon));
    entry.secret = PercentDecode(userInfo.substr(colon + 1));
    if (entry.user.empty()) return form;
    if (!platform::dns::IsTsigSecret(entry.secret)) return UpdateEntryError::BadSecret;
    entry.ttl = 300;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
      const std::size_t close = host.find(']');
      if (close == std::string_view::npos) return form;
      if (close + 1 < host.size()) {
        if (host[close + 1] != ':') return form;
        port = host.substr(close + 2);
      }
      host = host.substr(0, close + 1);
    } else if (const std::size_t c = host.find(':'); c != std::string_view::npos) {
      port = host.substr(c + 1);
      host = host.substr(0, c);
    }
    if (!port.empty() && !ParseInt(port, 1, 65535, &entry.port)) return form;
    entry.server = std::string(host);
    if (entry.server.empty() || entry.server == "[]") return form;
  }
  if (!ParseOptions(query, entry)) return UpdateEntryError::BadOption;
  return UpdateEntryError::None;
}

}  // namespace

std::optional<UpdateEntry> ParseUpdateEntry(std::string_view line, UpdateEntryError* error) {
  if (error != nullptr) *error = UpdateEntryError::None;
  const std::vector<std::string_view> all = Fields(line);
  if (all.empty()) return Fail(error, UpdateEntryError::Empty);

  UpdateEntry entry;
  std::vector<std::string_view> fields;  // the target, then the method and the body file
  bool urlOnly = false;  // a field that only a URL entry takes
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string_view f = all[i];
    if (StartsWithNoCase(f, "pin=")) {
      entry.pin = std::string(f.substr(4));
      if (!platform::IsSha256Pin(entry.pin)) return Fail(error, UpdateEntryError::BadPin);
    } else if (StartsWithNoCase(f, "name=")) {
      entry.name = std::string(f.substr(5));
      urlOnly = true;
    } else if (StartsWithNoCase(f, "check=")) {
      entry.check = std::string(f.substr(6));
      urlOnly = true;
    } else if (StartsWithNoCase(f, "header=")) {
      // A blank is written %20 in the list.
      std::string header;
      for (std::string_view rest = f.substr(7); !rest.empty();) {
        if (rest.substr(0, 3) == "%20") {
          header += ' ';
          rest.remove_prefix(3);
        } else {
          header += rest.front();
          rest.remove_prefix(1);
        }
      }
      const std::size_t colon = header.find(':');
      const bool token = colon > 0 && colon != std::string::npos &&
                         std::all_of(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
                         });
      if (!token) return Fail(error, UpdateEntryError::BadHeader);
      entry.headers.push_back(std::move(header));
      urlOnly = true;
    } else if (StartsWithNoCase(f, "api=")) {
      entry.api = std::string(f.substr(4));
      while (!entry.api.empty() && entry.api.back() == '/') entry.api.pop_back();
    } else {
      fields.push_back(f);
    }
  }
  if (fields.empty()) return Fail(error, UpdateEntryError::Empty);
  entry.url = std::string(fields[0]);

  if (StartsWithNoCase(entry.url, "cloudflare://") || StartsWithNoCase(entry.url, "dnsupdate://")) {
    const bool cloudflare = StartsWithNoCase(entry.url, "cloudflare://");
    entry.kind = cloudflare ? UpdateKindId::Cloudflare : UpdateKindId::DnsUpdate;
    if (fields.size() > 1 || urlOnly || (!cloudflare && (!entry.api.empty() || !entry.pin.empty()))) {
      return Fail(error, UpdateEntryError::FieldNotForKind);
    }
    const UpdateEntryError why = ParseDnsTarget(entry.url, cloudflare ? 13 : 12, entry);
    if (why != UpdateEntryError::None) return Fail(error, why);
    if (cloudflare) {
      if (entry.api.empty()) entry.api = kCloudflareApi;
      if (!IsHttpUrl(entry.api)) return Fail(error, UpdateEntryError::BadCheck);
      // The token goes in a header: never over plain HTTP.
      if (!StartsWithNoCase(entry.api, "https://")) return Fail(error, UpdateEntryError::PasswordNeedsHttps);
    }
    return entry;
  }

  if (!entry.api.empty()) return Fail(error, UpdateEntryError::FieldNotForKind);
  if (fields.size() > 3) return Fail(error, UpdateEntryError::TooManyFields);
  const bool https = StartsWithNoCase(entry.url, "https://");
  if (!https && !StartsWithNoCase(entry.url, "http://")) return Fail(error, UpdateEntryError::NotHttp);
  const UrlAuthority authority = SplitAuthority(entry.url);
  if (authority.host.empty()) return Fail(error, UpdateEntryError::NoHost);
  if (!https && !entry.pin.empty()) return Fail(error, UpdateEntryError::PinNeedsHttps);
  if (UserInfoLeftUnencoded(authority, entry.url)) return Fail(error, UpdateEntryError::UnencodedUserInfo);
  if (!https && authority.hasUserInfo) return Fail(error, UpdateEntryError::PasswordNeedsHttps);
  if (entry.name.empty() != entry.check.empty()) return Fail(error, UpdateEntryError::CheckNeedsName);
  if (!entry.check.empty() && !IsHttpUrl(entry.check)) return Fail(error, UpdateEntryError::BadCheck);
  for (const std::string& header : entry.headers) {
    if (!https && HeaderHoldsSecret(header)) return Fail(error, UpdateEntryError::HeaderNeedsHttps);
  }

  entry.method = fields.size() >= 2 ? Upper(fields[1]) : "GET";
  static constexpr std::string_view kMethods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
  if (std::find(std::begin(kMethods), std::end(kMethods), entry.method) == std::end(kMethods)) {
    return Fail(error, UpdateEntryError::UnknownMethod);
  }
  if (fields.size() == 3) {
    if (entry.method == "GET" || entry.method == "DELETE") return Fail(error, UpdateEntryError::BodyNotAllowed);
    entry.bodyFile = std::string(fields[2]);
  }
  return entry;
}

int UpdateEntryExchanges(const UpdateEntry& entry) {
  const int types = entry.types == RecordTypes::Both ? 2 : 1;
  switch (entry.kind) {
    case UpdateKindId::Url:
      return 1 + (entry.check.empty() ? 0 : entry.url.find("%IPV6ADDRESS%") != std::string::npos ? 2 : 1);
    case UpdateKindId::Cloudflare: return 1 + 2 * types;
    case UpdateKindId::DnsUpdate: return (entry.zone.empty() ? 1 : 0) + types + 1;
  }
  return 1;
}

const char* UpdateKindName(UpdateKindId kind) {
  switch (kind) {
    case UpdateKindId::Url: return "URL";
    case UpdateKindId::Cloudflare: return "Cloudflare";
    case UpdateKindId::DnsUpdate: return "RFC 2136";
  }
  return "";
}

bool HeaderHoldsSecret(std::string_view header) {
  const std::string name = Upper(header.substr(0, header.find(':')));
  static constexpr std::string_view kParts[] = {"AUTH", "TOKEN", "KEY", "SECRET", "PASS", "COOKIE", "SESSION"};
  return std::any_of(std::begin(kParts), std::end(kParts),
                     [&](std::string_view part) { return name.find(part) != std::string::npos; });
}

std::string MaskedEntry(std::string_view line) {
  std::string out;
  for (const std::string_view f : Fields(line)) {
    std::string shown;
    if (out.empty() && StartsWithNoCase(f, "cloudflare://")) {
      const std::size_t end = f.find_first_of("/?", 13);
      const std::size_t at = f.substr(0, end).rfind('@');
      shown = "cloudflare://***" + (at == std::string_view::npos ? std::string() : std::string(f.substr(at)));
    } else if (out.empty() && StartsWithNoCase(f, "dnsupdate://")) {
      const std::size_t colon = f.find(':', 12);
      const std::size_t at = f.rfind('@');
      if (colon == std::string_view::npos) {
        shown = std::string(f);  // no secret to hide (and no entry)
      } else {
        shown = std::string(f.substr(0, colon + 1)) + "***" +
                (at == std::string_view::npos || at < colon ? std::string() : std::string(f.substr(at)));
      }
    } else if (StartsWithNoCase(f, "header=") && HeaderHoldsSecret(f.substr(7))) {
      shown = std::string(f.substr(0, f.find(':') == std::string_view::npos ? f.size() : f.find(':'))) + ":***";
    } else if (StartsWithNoCase(f, "check=") || StartsWithNoCase(f, "api=")) {
      const std::size_t eq = f.find('=');
      shown = std::string(f.substr(0, eq + 1)) + MaskedUrl(f.substr(eq + 1));
    } else {
      shown = out.empty() ? MaskedUrl(f) : std::string(f);
    }
    if (!out.empty()) out += ' ';
    out += shown;
  }
  return out;
}
const char* UpdateEntryErrorText(UpdateEntryError error) {
  switch (error) {
    case UpdateEntryError::None: return "";
    case UpdateEntryError::Empty: return "the entry is empty";
    case UpdateEntryError::NotHttp:
      return "the URL does not begin with http:// or https:// (nor cloudflare:// or dnsupdate://)";
    case UpdateEntryError::NoHost: return "the URL names no server";
    case UpdateEntryError::UnknownMethod: return "the method is not GET, POST, PUT, PATCH or DELETE";
    case UpdateEntryError::BodyNotAllowed: return "GET and DELETE send no body file";
    case UpdateEntryError::TooManyFields: return "more fields than URL, method, body file and pin=";
    case UpdateEntryError::BadPin: return "pin= is not followed by a SHA-256 fingerprint";
    case UpdateEntryError::PinNeedsHttps: return "pin= needs an https:// URL";
    case UpdateEntryError::PasswordNeedsHttps: return "a user name and password are only sent over https://";
    case UpdateEntryError::UnencodedUserInfo:
      return "a / ? # or @ in a user name or password must be written %2F %3F %23 %40";
    case UpdateEntryError::BadCloudflare: return "not of the form cloudflare://TOKEN@ZONE/NAME";
    case UpdateEntryError::BadDnsUpdate:
      return "not of the form dnsupdate://KEYNAME:SECRET@SERVER[:PORT]/NAME (a / in the secret is written %2F)";
    case UpdateEntryError::BadSecret:
      return "the TSIG secret is no base64 (a / in it is written %2F, a @ %40)";
    case UpdateEntryError::BadOption:
      return "an option is not type=A|AAAA|both, ttl=N, proxied=0|1 (Cloudflare), alg= or zone= (RFC 2136)";
    case UpdateEntryError::CheckNeedsName: return "name= and check= go together";
    case UpdateEntryError::BadCheck: return "check= and api= need an http:// or https:// URL";
    case UpdateEntryError::BadHeader: return "header= is not followed by NAME:VALUE";
    case UpdateEntryError::HeaderNeedsHttps: return "a header holding a secret is only sent over https://";
    case UpdateEntryError::FieldNotForKind:
      return "cloudflare:// takes api= and pin= only, dnsupdate:// no further field";
  }
  return "";
}

std::string UpdateEntryErrorMessage(UpdateEntryError error) {
  using platform::text::Tr;
  switch (error) {
    case UpdateEntryError::None: return {};
    case UpdateEntryError::Empty: return Tr("URLを入力してください。");
    case UpdateEntryError::NotHttp:
      return Tr("URLは http://、https://、cloudflare://、dnsupdate:// のいずれかで始めてください。");
    case UpdateEntryError::NoHost: return Tr("URLにサーバ名がありません。");
    case UpdateEntryError::UnknownMethod:
      return Tr("メソッドは GET、POST、PUT、PATCH、DELETE のいずれかにしてください。");
    case UpdateEntryError::BodyNotAllowed: return Tr("GET と DELETE では本文のファイルを送れません。");
    case UpdateEntryError::TooManyFields:
      return Tr("URL、メソッド、本文のファイル、pin= の順に、空白で区切って入力してください。");
    case UpdateEntryError::BadPin:
      return Tr("pin= の後には SHA-256 のフィンガープリント（16 進数 64 桁）を入力してください。");
    case UpdateEntryError::PinNeedsHttps: return Tr("pin= は https:// のURLにだけ使えます。");
    case UpdateEntryError::PasswordNeedsHttps:
      return Tr("ユーザ名とパスワードは https:// のURLでだけ送れます。");
    case UpdateEntryError::UnencodedUserInfo:
      return Tr("ユーザ名やパスワードの / ? # @ は、%2F %3F %23 %40 と書いてください。");
    case UpdateEntryError::BadCloudflare: return Tr("cloudflare://トークン@ゾーン/名前 の形で入力してください。");
    case UpdateEntryError::BadDnsUpdate:
      return Tr("dnsupdate://鍵名:秘密鍵@サーバ[:ポート]/名前 の形で入力してください。"
                  "秘密鍵の / は %2F、@ は %40 と書いてください。");
    case UpdateEntryError::BadSecret:
      return Tr("TSIG の秘密鍵は base64 で入力してください（/ は %2F、@ は %40 と書きます）。");
    case UpdateEntryError::BadOption:
      return Tr("オプションは type=A|AAAA|both、ttl=数、proxied=0|1（Cloudflare）、alg=、zone=（RFC 2136）です。");
    case UpdateEntryError::CheckNeedsName: return Tr("name= と check= は組にして入力してください。");
    case UpdateEntryError::BadCheck: return Tr("check= と api= には http:// か https:// のURLを入力してください。");
    case UpdateEntryError::BadHeader: return Tr("header= の後には 名前:値 を入力してください。");
    case UpdateEntryError::HeaderNeedsHttps: return Tr("秘密を含むヘッダは https:// のURLでだけ送れます。");
    case UpdateEntryError::FieldNotForKind:
      return Tr("cloudflare:// には api= と pin= だけ、dnsupdate:// には何も続けられません。");
  }
  return {};
}
