// An update list line and its URL: any line parses without a fault, with an
// error exactly when it gives no entry; the log's form of a URL never holds the
// password that the request sends; percent-encoding decodes back to the bytes;
// credentials put into a URL are taken out again as they were; a Cloudflare
// token and a TSIG secret put into their forms are read back as they were and
// never shown by the masked form of the line.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "notify/text/base64.h"
#include "notify/update/update_entry.h"
#include "notify/update/update_url.h"

namespace {

// The URL's password as written (after the first ":" of the user information)
// cut out: what the log may show of it.
std::string WithoutPassword(std::string_view url) {
  const UrlAuthority a = SplitAuthority(url);
  const std::size_t colon = a.userInfo.find(':');
  if (!a.hasUserInfo || colon == std::string::npos) return std::string(url);
  return std::string(url.substr(0, a.begin)) + a.userInfo.substr(0, colon + 1) + "@" + a.host +
         std::string(url.substr(a.end));
}

// A host name of the input's: no character that ends or splits an authority.
std::string Host(std::string_view text) {
  std::string host;
  for (char c : text) {
    if (std::string_view("/?#@").find(c) == std::string_view::npos) host += c;
  }
  return host.empty() ? "dyn.example.net" : host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string_view user = input.Text(24);
  const std::string_view password = input.Text(24);
  const std::string host = Host(input.Text(32));
  const std::string_view line = input.Rest();

  UpdateEntryError error = UpdateEntryError::Empty;
  const std::optional<UpdateEntry> entry = ParseUpdateEntry(line, &error);
  FUZZ_CHECK(entry.has_value() == (error == UpdateEntryError::None));
  if (entry) {
    FUZZ_CHECK(!entry->url.empty() && !SplitAuthority(entry->url).host.empty());
    FUZZ_CHECK(entry->bodyFile.empty() || (entry->method != "GET" && entry->method != "DELETE"));
  }
  (void)UpdateEntryErrorText(error);
  (void)MaskedEntry(line);

  // The line as a URL: the password that TakeCredentials finds (decoded) is
  // not in the masked URL unless the rest of the URL holds it, or the mask's
  // own "*" does.
  const UrlCredentials taken = TakeCredentials(line);
  const std::string masked = MaskedUrl(line);
  if (!taken.password.empty() && taken.password.find('*') == std::string::npos &&
      WithoutPassword(line).find(taken.password) == std::string::npos) {
    FUZZ_CHECK(masked.find(taken.password) == std::string::npos);
  }
  if (taken.present) FUZZ_CHECK(taken.url.size() < line.size());

  FUZZ_CHECK(PercentDecode(PercentEncode(line)) == line);
  for (char c : PercentEncode(line)) FUZZ_CHECK(c != ' ' && c != '@' && c != ':' && c != '/');
  (void)PercentDecode(line);

  const std::string url = "https://" + PercentEncode(user) + ":" + PercentEncode(password) + "@" + host +
                          "/nic/update?hostname=" + PercentEncode(line);
  const UrlCredentials c = TakeCredentials(url);
  FUZZ_CHECK(c.present && c.user == user && c.password == password);
  FUZZ_CHECK(c.url == "https://" + host + "/nic/update?hostname=" + PercentEncode(line));
  const std::string loggable = MaskedUrl(url);
  FUZZ_CHECK(loggable ==
             "https://" + PercentEncode(user) + ":***@" + host + "/nic/update?hostname=" + PercentEncode(line));

  const std::string name = "home" + PercentEncode(password.substr(0, 8));
  const std::string cloudflare = "cloudflare://" + PercentEncode(user) + "@" + host + "/" + name;
  const bool oneField = host.find_first_of(" \t") == std::string::npos;
  if (const std::optional<UpdateEntry> cf = oneField ? ParseUpdateEntry(cloudflare, nullptr) : std::nullopt) {
    FUZZ_CHECK(cf->kind == UpdateKindId::Cloudflare && cf->user == user && cf->api == kCloudflareApi);
    FUZZ_CHECK(MaskedEntry(cloudflare) == "cloudflare://***@" + host + "/" + name);
  }
  const std::string secret = Base64(password);
  const std::string dnsupdate = "dnsupdate://k" + PercentEncode(user) + ":" + PercentEncode(secret) + "@" + host + "/" + name;
  if (const std::optional<UpdateEntry> du = oneField ? ParseUpdateEntry(dnsupdate, nullptr) : std::nullopt) {
    FUZZ_CHECK(du->kind == UpdateKindId::DnsUpdate && du->secret == secret && du->user == "k" + std::string(user));
    FUZZ_CHECK(MaskedEntry(dnsupdate) == "dnsupdate://k" + PercentEncode(user) + ":***@" + host + "/" + name);
  }
  return 0;
}
