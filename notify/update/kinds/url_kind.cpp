// A URL entry: one HTTP(S) request with the template keywords expanded, its
// credentials in the Authorization header and its header= fields; with name=
// and check= the DNS-over-HTTPS resolver is asked for the name's addresses
// first, and nothing is sent when they are the run's already. A check that
// gets no usable answer does not stop the update.
#include <cctype>
#include <vector>

#include "notify/text/base64.h"
#include "notify/text/run_templates.h"
#include "notify/text/template_expand.h"
#include "notify/text/template_file.h"
#include "notify/text/url_expand.h"
#include "notify/update/kinds/update_kind.h"
#include "notify/update/update_url.h"
#include "platform/dns.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

using platform::dns::RecordType;

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

class UrlKind : public UpdateKind {
 public:
  UrlKind(const UpdateEntry& entry, UpdateKindHost& host) : entry_(entry), host_(host) {}

  void Start() override {
    if (!entry_.check.empty()) {
      checks_.push_back({RecordType::A, host_.Values().address});
      if (entry_.url.find("%IPV6ADDRESS%") != std::string::npos) checks_.push_back({RecordType::AAAA, host_.Address6()});
      return NextCheck();
    }
    Send();
  }

  void OnHttp(const platform::http::Response& response) override {
    if (checking_) return OnCheck(response);
    UpdateKindResult result;
    if (!response.error.empty()) {
      result.text = "URL update failed!! " + masked_ + " (" + response.error + ")";
      result.note = response.error;
      return host_.Finish(result);
    }
    const UpdateAnswer answer = ReadUpdateAnswer(response.status, response.body);
    const std::string status = std::to_string(response.status) + " " + answer.firstLine;
    if (answer.ok) {
      result.state = UpdateKindResult::State::Updated;
      result.word = answer.word;  // "nochg": the service held the address already
      result.text = status;
      return host_.Finish(result);
    }
    result.text = "URL update failed!! " + masked_ + " (" + status + ")";
    result.note = status;
    if (response.status >= 300 && response.status < 400 && !response.location.empty()) {
      result.text += " redirected to " + MaskedUrl(response.location) + ", not followed";
    }
    result.word = answer.word.empty() ? std::to_string(response.status) : answer.word;
    result.retry = answer.retry;
    ReadRateLimit(response, result);
    host_.Finish(result);
  }

 private:
  struct Check {
    RecordType type;
    std::string address;
  };

  void NextCheck() {
    if (next_ == checks_.size()) {
      host_.Log("URL update: " + entry_.name + " already holds " + Wanted() + ": unchanged");
      UpdateKindResult result;
      result.state = UpdateKindResult::State::Unchanged;
      result.text = "unchanged";
      return host_.Finish(result);
    }
    const Check& check = checks_[next_];
    const std::string query = platform::dns::QueryMessage(platform::text::ToUtf8(entry_.name), check.type);
    if (query.empty()) return CheckFailed("no DNS query can be made for " + entry_.name);
    platform::http::Request request;
    const std::string base = platform::text::ToUtf8(entry_.check);
    const UrlCredentials credentials = TakeCredentials(base);
    request.url = credentials.url + (credentials.url.find('?') == std::string::npos ? "?" : "&") + "dns=" + Base64Url(query);
    if (credentials.present) request.headers.push_back({"Authorization", BasicAuthorization(credentials.user, credentials.password)});
    request.headers.push_back({"Accept", "application/dns-message"});
    request.headers.push_back({"User-Agent", host_.UserAgent()});
    request.timeoutMs = host_.TimeoutMs();
    checking_ = true;
    host_.SendHttp(std::move(request));
  }

  void OnCheck(const platform::http::Response& response) {
    const Check& check = checks_[next_];
    const std::string type = check.type == RecordType::A ? "A" : "AAAA";
    if (!response.error.empty()) return CheckFailed(response.error);
    if (response.status != 200) return CheckFailed("answered " + std::to_string(response.status));
    const platform::dns::Answer answer =
        platform::dns::ReadReply(response.body, platform::text::ToUtf8(entry_.name), check.type);
    if (!answer.answered) return CheckFailed(answer.error);
    const bool same = answer.addresses.size() == 1 && !check.address.empty() && answer.addresses[0] == check.address;
    if (!same) {
      host_.Log("URL update: " + entry_.name + " " + type + " holds " +
                (answer.addresses.empty() ? std::string("none") : answer.addresses[0]) + ", not " +
                (check.address.empty() ? std::string("-") : check.address));
      checking_ = false;
      if (host_.LookOnly()) return WouldSend();
      return Send();
    }
    ++next_;
    NextCheck();
  }

  void CheckFailed(const std::string& why) {
    checking_ = false;
    if (host_.LookOnly()) {
      UpdateKindResult result;
      result.text = "URL test: the check of " + entry_.name + " failed (" + why + "); a test sends no update";
      result.note = "the check failed: " + why;
      return host_.Finish(result);
    }
    host_.Log("URL update: the check of " + entry_.name + " failed (" + why + "); the update is sent");
    Send();
  }

  // A test that only looks: the record differs, so the update would be sent.
  void WouldSend() {
    host_.Log("URL update: the update would be sent; a test sends no update");
    UpdateKindResult result;
    result.state = UpdateKindResult::State::Updated;
    result.text = "would be updated";
    host_.Finish(result);
  }

  std::string Wanted() const {
    std::string text;
    for (const Check& c : checks_) text += (text.empty() ? "" : " and ") + c.address;
    return text;
  }

  void Send() {
    platform::http::Request request;
    request.method = entry_.method;
    request.pinnedSha256 = entry_.pin;
    request.timeoutMs = host_.TimeoutMs();
    request.headers.push_back({"User-Agent", host_.UserAgent()});

    const TemplateValues& values = host_.Values();
    const std::string url = ExpandUrlKeywords(platform::text::ToUtf8(entry_.url), values);
    masked_ = MaskedUrl(url);
    const UrlCredentials credentials = TakeCredentials(url);
    request.url = credentials.url;
    if (credentials.present) request.headers.push_back({"Authorization", BasicAuthorization(credentials.user, credentials.password)});
    for (const std::string& header : entry_.headers) {
      const std::string expanded = platform::text::ToUtf8(ExpandKeywords(header, values));
      const std::size_t colon = expanded.find(':');
      std::string value = expanded.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      request.headers.push_back({expanded.substr(0, colon), value});
    }

    if (!entry_.bodyFile.empty()) {
      // The body in the encoding it was written in: a UTF-8 file goes as it is.
      const TemplateFile body = ReadTemplateFile(entry_.bodyFile);
      if (!body.read) {
        UpdateKindResult result;
        result.text = host_.EntryName() + " not sent!! " + entry_.bodyFile + ": " + body.error;
        result.note = "the body file cannot be read";
        return host_.Finish(result);
      }
      if (IsUtf8(body.encoding)) host_.Log(entry_.bodyFile + ": " + EncodingName(body.encoding) + " body, sent as written.");
      request.body = ExpandedUtf8Body(body, values);
      request.headers.push_back({"Content-Type", EndsWithNoCase(platform::text::ToUtf8(entry_.bodyFile), ".json")
                                                     ? "application/json; charset=utf-8"
                                                     : "text/plain; charset=utf-8"});
    }
    host_.Log("URL update: " + entry_.method + " " + masked_);
    host_.SendHttp(std::move(request));
  }

  UpdateEntry entry_;
  UpdateKindHost& host_;
  std::string masked_;
  std::vector<Check> checks_;
  std::size_t next_ = 0;
  bool checking_ = false;
};

}  // namespace

std::unique_ptr<UpdateKind> MakeUrlKind(const UpdateEntry& entry, UpdateKindHost& host) {
  return std::make_unique<UrlKind>(entry, host);
}
