#include "notify/session/url_session.h"

#include <cctype>
#include <cstdio>

#include "notify/result_flags.h"
#include "notify/session/transfer_timeout.h"
#include "notify/text/run_templates.h"
#include "notify/text/template_expand.h"
#include "notify/transfer_host.h"
#include "notify/update/update_answer.h"
#include "notify/update/update_entry.h"
#include "notify/update/update_url.h"
#include "notify/update/secret_free_url.h"
#include "notify/text/url_expand.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/text.h"
#include "platform/window.h"
#include "res/version.h"
#include "settings/globals.h"
#include "settings/main_settings.h"
#include "settings/update_list.h"

namespace {

// Posted to the session's window when a request has ended (wParam: the request's handle).
constexpr UINT WM_HTTP_DONE = 0x528;

// "TAVEK/0.9b7": the name and version of the version line, as a product token.
std::string UserAgent() {
  std::string version(kVersionLine);
  version = version.substr(version.rfind(' ') + 1);
  std::string token;
  for (std::size_t i = 0; i < version.size(); ++i) {
    if (version.compare(i, 2, "β") == 0) {
      token += 'b';
      ++i;
    } else if (static_cast<unsigned char>(version[i]) < 0x80) {
      token += version[i];
    }
  }
  return "TAVEK/" + token;
}

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

std::string EntryName(int index) { return "URL entry " + std::to_string(index + 1); }

std::string TimeOfDay(std::int64_t localSeconds) {
  const int minutes = static_cast<int>(((localSeconds / 60) % 1440 + 1440) % 1440);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

}  // namespace

class UrlSession::Messages : public platform::Window {
 public:
  explicit Messages(UrlSession& session) : session_(session) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HTTP_DONE) session_.OnHttpDone(static_cast<std::uint32_t>(wParam));
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  UrlSession& session_;
};

UrlSession::UrlSession(StepOwner& owner, TransferHost& host, const MainSettings& settings)
    : owner_(owner), host_(host), settings_(settings), messages_(std::make_unique<Messages>(*this)) {}

UrlSession::~UrlSession() { Reset(); }

bool UrlSession::Start() {
  const bool test = testEntry_ >= 0;
  if (settings_.m_bUrl == 0 && !test) return false;
  std::string error;
  std::optional<std::vector<std::string>> entries = settings::ReadUpdateListForRun(&error);
  if (entries && entries->empty() && !test) return false;
  if (entries && test && testEntry_ >= static_cast<int>(entries->size())) {
    entries.reset();
    error = "it has no entry " + std::to_string(testEntry_ + 1);
  }
  active_ = true;
  outcome_ = 0;
  index_ = test ? testEntry_ - 1 : -1;
  holds_ = test ? settings::UpdateHolds() : settings::UpdateHolds::Load();
  if (!entries) {
    entries_.clear();
    Fail("URL update failed!! " + std::string(settings::kUpdateFile) + ": " + error + "\r\n");
    End();
    return true;
  }
  entries_ = std::move(*entries);
  Next();
  return true;
}

void UrlSession::Next() {
  while (++index_ < static_cast<int>(entries_.size()) && (testEntry_ < 0 || index_ == testEntry_)) {
    UpdateEntryError why = UpdateEntryError::None;
    const std::optional<UpdateEntry> entry = ParseUpdateEntry(entries_[index_], &why);
    if (!entry) {
      Fail(EntryName(index_) + " not sent!! " + UpdateEntryErrorText(why) + "\r\n");
      const std::string& text = entries_[index_];
      Report(text.substr(0, text.find_first_of(" \t")), false, std::string("not sent: ") + UpdateEntryErrorText(why));
      continue;
    }
    maskedUrl_ = MaskedUrl(entry->url);
    entryUrl_ = entry->url;
    if (const auto hold = holds_.Find(index_, platform::Now().localSeconds)) {
      Fail(EntryName(index_) + " not sent: " + maskedUrl_ + " answered " + hold->word +
           (hold->permanent ? "; it is not sent again until the list or the URL settings change.\r\n"
                          : "; it is not sent again before " + TimeOfDay(hold->until) + ".\r\n"));
      Report(entry->url, false, "held back after " + hold->word);
      continue;
    }
    if (Send(*entry)) return;
  }
  End();
}

bool UrlSession::Send(const UpdateEntry& entry) {
  // A kind that can look sends its look here; a plain URL has none, and its
  // request would be the update itself.
  if (lookOnly_) {
    Fail(EntryName(index_) + " not sent: this kind of entry cannot look without changing.\r\n");
    Report(entry.url, false, "not sent: no look");
    return false;
  }
  platform::http::Request request;
  request.method = entry.method;
  request.pinnedSha256 = entry.pin;
  request.timeoutMs = TransferTimeoutMs(g_nTimeoutSec);
  request.headers.push_back({"User-Agent", UserAgent()});

  const TemplateValues values = CurrentTemplateValues(owner_.Values().address, owner_.Values().address6);
  const std::string url = ExpandUrlKeywords(platform::text::ToUtf8(entry.url), values);
  maskedUrl_ = MaskedUrl(url);
  const UrlCredentials credentials = TakeCredentials(url);
  request.url = credentials.url;
  if (credentials.present) request.headers.push_back({"Authorization", BasicAuthorization(credentials.user, credentials.password)});

  if (!entry.bodyFile.empty()) {
    std::string error;
    const std::optional<std::string> text = platform::files::ReadAtMost(entry.bodyFile, kTemplateReadLimit, &error);
    if (!text) {
      Fail(EntryName(index_) + " not sent!! " + entry.bodyFile + ": " + error + "\r\n");
      Report(entry.url, false, "not sent: " + platform::text::ToUtf8(entry.bodyFile + ": " + error));
      return false;
    }
    request.body = platform::text::ToUtf8(ExpandKeywords(*text, values));
    request.headers.push_back({"Content-Type", EndsWithNoCase(platform::text::ToUtf8(entry.bodyFile), ".json")
                                                   ? "application/json; charset=utf-8"
                                                   : "text/plain; charset=utf-8"});
  }
  host_.AppendLog("URL update: " + entry.method + " " + maskedUrl_ + "\r\n");
  request_ = platform::http::Send(request, messages_.get(), WM_HTTP_DONE);
  return true;
}

void UrlSession::OnHttpDone(std::uint32_t handle) {
  if (!active_ || handle == 0 || handle != request_) return;
  request_ = 0;
  const std::optional<platform::http::Response> response = platform::http::TakeResponse(handle);
  if (!response || !response->error.empty()) {
    const std::string why = response ? response->error : "no answer";
    Fail("URL update failed!! " + maskedUrl_ + " (" + why + ")\r\n");
    Report(entryUrl_, false, "failed (" + why + ")");
    return Next();
  }
  const UpdateAnswer answer = ReadUpdateAnswer(response->status, response->body);
  const std::string status = std::to_string(response->status) + " " + answer.firstLine;
  if (answer.ok) {
    host_.AppendLog(status + "\r\n");
    Report(entryUrl_, true, answer.word == "nochg" ? "unchanged" : "updated");
    holds_.Release(index_);
    return Next();
  }
  std::string line = "URL update failed!! " + maskedUrl_ + " (" + status + ")";
  if (response->status >= 300 && response->status < 400 && !response->location.empty()) {
    line += " redirected to " + MaskedUrl(response->location) + ", not followed";
  }
  Fail(line + "\r\n");
  Report(entryUrl_, false, "failed (" + status + ")");
  const std::string word = answer.word.empty() ? std::to_string(response->status) : answer.word;
  if (testEntry_ >= 0) return Next();  // a test holds nothing back
  if (answer.retry == UpdateRetry::Never) {
    holds_.Hold(index_, {true, 0, word});
    host_.AppendLog(EntryName(index_) + " is not sent again until the list or the URL settings change.\r\n");
  } else if (answer.retry == UpdateRetry::Later) {
    const std::int64_t until = platform::Now().localSeconds + kUpdateWaitSeconds;
    holds_.Hold(index_, {false, until, word});
    host_.AppendLog(EntryName(index_) + " is not sent again before " + TimeOfDay(until) + ".\r\n");
  }
  Next();
}

void UrlSession::Report(const std::string& url, bool ok, const std::string& result) {
  owner_.UpdateEnded({index_ + 1, SecretFreeUrl(platform::text::ToUtf8(url)), ok, result});
}

void UrlSession::Fail(const std::string& logLine) {
  host_.AppendLog(logLine);
  outcome_ |= RESULT_URL_FAILED;
}

void UrlSession::End() {
  std::string error;
  if (testEntry_ < 0 && !holds_.Save(&error)) host_.AppendLog("URL update: " + error + "\r\n");
  active_ = false;
  owner_.StepEnded(*this, outcome_, false);
}

void UrlSession::Cancel() {
  if (request_ != 0) platform::http::Cancel(request_);
  request_ = 0;
  if (testEntry_ < 0) holds_.Save();
  active_ = false;
}

void UrlSession::Reset() {
  if (request_ != 0) platform::http::Cancel(request_);
  request_ = 0;
  active_ = false;
  outcome_ = 0;
  entries_.clear();
}
