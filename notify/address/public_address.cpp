#include "notify/address/public_address.h"

#include <algorithm>
#include <cctype>

#include "net/address_class.h"
#include "net/echo_answer.h"
#include "notify/address/address_notes.h"
#include "notify/address/echo_setting.h"
#include "notify/address/stun_client.h"
#include "platform/background.h"
#include "platform/http_text.h"
#include "platform/router_address.h"
#include "settings/main_settings.h"

namespace {

// An echo service's answer is one address: anything longer is not one.
constexpr std::size_t kEchoAnswerLimit = 1024;

std::string Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

platform::AddressAnswer EchoAddress(const std::string& url, int timeoutMs) {
  platform::AddressAnswer answer;
  if (url.empty()) {
    answer.error = "no address echo URL set";
    return answer;
  }
  EchoSettingError why = EchoSettingError::None;
  const std::optional<EchoSetting> setting = ParseEchoSetting(url, &why);
  if (!setting) {
    answer.error = why == EchoSettingError::BadPin        ? "pin= is not followed by a SHA-256 fingerprint"
                   : why == EchoSettingError::PinNeedsHttps ? "pin= needs an https:// URL"
                                                            : "not an http:// or https:// URL";
    return answer;
  }
  const platform::HttpText reply = platform::HttpGetText(setting->url, timeoutMs, kEchoAnswerLimit, setting->pin);
  if (!reply.ok) {
    answer.error = reply.error;
  } else if (const std::optional<std::uint32_t> address = ParseEchoAnswer(reply.body)) {
    answer.found = true;
    answer.address = DottedIpv4(*address);
  } else {
    answer.error = "the answer is not an IPv4 address";
  }
  return answer;
}

platform::AddressAnswer RunMethod(const std::string& method, const PublicAddressOptions& o) {
  if (method == kMethodUpnp) return platform::UpnpExternalAddress(o.methodTimeoutMs);
  if (method == kMethodNatPmp) return platform::NatPmpExternalAddress(o.methodTimeoutMs);
  if (method == kMethodStun) return StunMappedAddress(o.stunServer, o.methodTimeoutMs);
  return EchoAddress(o.echoUrl, o.methodTimeoutMs);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

AddressMethods ParseAddressMethods(std::string_view text) {
  AddressMethods parsed;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    std::string name = Trimmed(text.substr(start, end - start));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    start = end + 1;
    if (name.empty()) continue;
    const bool known = name == kMethodUpnp || name == kMethodNatPmp || name == kMethodStun || name == kMethodHttp;
    std::vector<std::string>& into = known ? parsed.methods : parsed.unknown;
    if (std::find(into.begin(), into.end(), name) == into.end()) into.push_back(std::move(name));
  }
  return parsed;
}

PublicAddressOptions PublicAddressOptionsOf(const MainSettings& s) {
  PublicAddressOptions o;
  o.methods = ParseAddressMethods(s.m_strPublicMethods).methods;
  o.stunServer = Trimmed(s.m_strStunServer);
  o.echoUrl = Trimmed(s.m_strEchoUrl);
  return o;
}

PublicAddressResult FindPublicAddress(const PublicAddressOptions& options, const std::atomic<bool>* cancelled) {
  PublicAddressResult result;
  std::vector<std::string> tried;
  for (const std::string& method : options.methods) {
    if (cancelled != nullptr && cancelled->load()) break;
    tried.push_back(method);
    const platform::AddressAnswer answer = RunMethod(method, options);
    for (const std::string& note : answer.notes) result.log.push_back("Warning!!! " + note + ".\r\n");
    if (!answer.found) {
      result.log.push_back("Public address: " + method + " failed: " + answer.error + ".\r\n");
      continue;
    }
    // What a peer answered goes into the log only once it is known to be a
    // dotted address.
    const std::optional<std::uint32_t> address = ParseDottedIpv4(answer.address);
    if (!address) {
      result.log.push_back("Public address: " + method + " failed: the answer is no IPv4 address.\r\n");
      continue;
    }
    if (!IsUsableAddress(ClassifyIpv4(*address))) {
      result.log.push_back("Public address: " + method + " failed: it answered " + DottedIpv4(*address) +
                           ", which is no address of this machine on the Internet.\r\n");
      continue;
    }
    if (IsBehindNat(ClassifyIpv4(*address))) {
      result.log.push_back(RouterAddressNote(method, answer.address));
      continue;
    }
    result.found = true;
    result.address = DottedIpv4(*address);
    result.method = method;
    result.log.push_back("Public address " + result.address + " found by " + method + ".\r\n");
    return result;
  }
  result.log.push_back("Warning!!! Can't find the public address (tried: " +
                       (tried.empty() ? std::string("no method") : Joined(tried)) + ").\r\n");
  return result;
}

struct PublicAddressLookup::Pending {
  std::atomic<bool> cancelled{false};
};

PublicAddressLookup::~PublicAddressLookup() { Cancel(); }

void PublicAddressLookup::Start(const MainSettings& settings, Done done) {
  Start(PublicAddressOptionsOf(settings), std::move(done));
}

void PublicAddressLookup::Start(const PublicAddressOptions& options, Done done) {
  Cancel();
  auto pending = std::make_shared<Pending>();
  auto result = std::make_shared<PublicAddressResult>();
  auto callback = std::make_shared<Done>(std::move(done));
  current_ = pending;
  // The worker holds only the shared state: this object may be gone when it
  // ends, and then the cancelled flag drops the result.
  const bool started = platform::RunInBackground(
      [options, pending, result] { *result = FindPublicAddress(options, &pending->cancelled); },
      [this, pending, result, callback] {
        if (pending->cancelled.load()) return;
        current_.reset();
        (*callback)(*result);
      });
  if (!started) {
    current_.reset();
    result->log.push_back("Warning!!! Can't find the public address (no worker thread).\r\n");
    (*callback)(*result);
  }
}

void PublicAddressLookup::Cancel() {
  if (current_) current_->cancelled.store(true);
  current_.reset();
}
