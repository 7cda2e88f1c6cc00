/*
 * Runs the entries of the update list one after another and reports each result and the combined
 * outcome to the owner. Next parses an entry, checks look-only mode and holds, then starts a kind
 * object, which sends requests or background work through KindHost. Answers come back through
 * OnHttpDone or the background callback, and the kind ends in Finished, which records holds and
 * calls Next again until End. request_ and alive_ mark the work still awaited, so late answers
 * from a cancelled run are ignored.
 */
#include "notify/session/url_session.h"

#include <cctype>
#include <cstdio>

#include "notify/result_flags.h"
#include "notify/session/transfer_timeout.h"
#include "notify/text/run_templates.h"
#include "notify/text/template_expand.h"
#include "notify/transfer_host.h"
#include "notify/update/kinds/update_kind.h"
#include "notify/update/update_answer.h"
#include "notify/update/secret_free_url.h"
#include "notify/update/update_look.h"
#include "notify/update/update_entry.h"
#include "notify/update/update_url.h"
#include "notify/text/url_expand.h"
#include "platform/clock.h"
#include "platform/background.h"
#include "platform/http.h"
#include "platform/text.h"
#include "res/version.h"
#include "settings/globals.h"
#include "settings/main_settings.h"
#include "settings/update_list.h"

namespace {

// "TAVEK/0.9b7": the name and version of the version line, as a product token.
std::string UserAgent() {
  std::string version(kVersionLine);
  // Without a space rfind gives npos, and npos + 1 wraps to 0, so the whole line is used.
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

std::string EntryName(int index) { return "URL entry " + std::to_string(index + 1); }

// Gives the time without the day: 90060 s is minute 1501, which wraps to 61 and prints 01:01.
// Adding 1440 before the second modulo keeps negative minutes in range.
std::string TimeOfDay(std::int64_t localSeconds) {
  const int minutes = static_cast<int>(((localSeconds / 60) % 1440 + 1440) % 1440);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

constexpr std::int64_t kRateBackoffFirst = 5 * 60;
constexpr std::int64_t kRateBackoffMost = 60 * 60;

}  // namespace

// What the entry's object is given: the run's values, the log, the requests.
class UrlSession::KindHost : public UpdateKindHost {
 public:
  explicit KindHost(UrlSession& s) : s_(s) {}
  // Called once per run, so the entries of one run share the same values.
  void Begin() {
    values_ = CurrentTemplateValues(s_.owner_.Values().address, s_.owner_.Values().address6);
    address6_ = s_.owner_.Values().address6;
  }
  const TemplateValues& Values() const override { return values_; }
  const std::string& Address6() const override { return address6_; }
  unsigned TimeoutMs() const override { return TransferTimeoutMs(g_nTimeoutSec); }
  std::string UserAgent() const override { return ::UserAgent(); }
  std::string EntryName() const override { return ::EntryName(s_.index_); }
  void Log(const std::string& line) override { s_.host_.AppendLog(line + "\r\n"); }
  bool LookOnly() const override { return s_.lookOnly_; }
  // Only one handle is kept: a second send replaces it, and OnHttpDone then ignores the first
  // answer.
  void SendHttp(platform::http::Request request) override {
    s_.request_ = s_.http_.Send(request);
  }
  void Background(std::function<void()> work, std::function<void()> done) override {
    // Start makes a new token for each run, and Cancel and Reset drop it. A callback from an
    // earlier run finds its token expired and returns before it touches the session pointer.
    std::weak_ptr<int> alive = s_.alive_;
    UrlSession* session = &s_;
    const bool started = platform::RunInBackground(std::move(work), [alive, session, done = std::move(done)] {
      if (alive.expired()) return;
      session->DropKinds();
      done();
    });
    if (!started) {
      UpdateKindResult result;
      result.text = ::EntryName(s_.index_) + " not sent!! no worker thread could be started";
      Finish(result);
    }
  }
  void Finish(UpdateKindResult result) override { s_.Finished(std::move(result)); }

 private:
  UrlSession& s_;
  TemplateValues values_;
  std::string address6_;
};

UrlSession::UrlSession(StepOwner& owner, TransferHost& host, const MainSettings& settings)
    : owner_(owner), host_(host), settings_(settings), http_([this](std::uint32_t handle) { OnHttpDone(handle); }),
      kindHost_(std::make_unique<KindHost>(*this)) {}

UrlSession::~UrlSession() { Reset(); }

// False means there is nothing to run and StepEnded is not called. An unreadable list, or a test
// of an entry that the list lacks, still returns true: the failure is logged and End has already
// told the owner. A test runs even when URL updates are switched off.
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
  // Next increments before it looks: testing entry 2 starts at 1, runs 2, then stops at 3 because
  // that is not testEntry_.
  index_ = test ? testEntry_ - 1 : -1;
  // A test starts with no holds, so an entry held back in normal runs is sent all the same.
  holds_ = test ? settings::UpdateHolds() : settings::UpdateHolds::Load();
  alive_ = std::make_shared<int>(0);
  if (!entries) {
    entries_.clear();
    Fail("URL update failed!! " + std::string(settings::kUpdateFile) + ": " + error + "\r\n");
    End();
    return true;
  }
  entries_ = std::move(*entries);
  kindHost_->Begin();
  Next();
  return true;
}

void UrlSession::Next() {
  while (++index_ < static_cast<int>(entries_.size()) && (testEntry_ < 0 || index_ == testEntry_)) {
    UpdateEntryError why = UpdateEntryError::None;
    const std::optional<UpdateEntry> entry = ParseUpdateEntry(entries_[index_], &why);
    const std::string& text = entries_[index_];
    // The first word stands in for the URL, so that an entry that cannot be parsed can still be
    // reported.
    entryUrl_ = text.substr(0, text.find_first_of(" \t"));
    if (!entry) {
      Fail(EntryName(index_) + " not sent!! " + UpdateEntryErrorText(why) + "\r\n");
      Report(entryUrl_, false, std::string("not sent: ") + platform::text::ToUtf8(UpdateEntryErrorText(why)));
      continue;
    }
    entryUrl_ = entry->url;
    // A kind that can look sends its look; one that cannot sends nothing in
    // a test that must only look.
    if (lookOnly_ && !CanLookWithoutChanging(*entry)) {
      Fail(EntryName(index_) + " not sent: this kind of entry cannot look without changing.\r\n");
      Report(entryUrl_, false, "not sent: no look");
      continue;
    }
    // A held entry is not sent, yet it goes through Fail and so marks the run as failed.
    if (const auto hold = holds_.Find(index_, platform::Now().localSeconds)) {
      Fail(EntryName(index_) + " not sent: " + MaskedEntry(platform::text::ToUtf8(entry->url)) + " answered " + hold->word +
           (hold->permanent ? "; it is not sent again until the list or the URL settings change.\r\n"
                          : "; it is not sent again before " + TimeOfDay(hold->until) + ".\r\n"));
      Report(entryUrl_, false, "held back after " + hold->word);
      continue;
    }
    kindId_ = entry->kind;
    // kind_ must be set before Start, which may call Finished at once and run Next from inside it.
    // By the time Start returns, index_ and kind_ may belong to a later entry, so nothing after it
    // may use them.
    kind_ = MakeUpdateKind(*entry, *kindHost_);
    // The kind's Start ends in a request, background work or Finished (which
    // goes on with the next entry itself).
    kind_->Start();
    return;
  }
  End();
}

void UrlSession::Finished(UpdateKindResult result) {
  // Finished can be called from the kind's own code, so the object is moved to ended_ rather than
  // destroyed under its running method.
  if (kind_) ended_.push_back(std::move(kind_));
  const std::int64_t now = platform::Now().localSeconds;
  const bool unchanged = result.state == UpdateKindResult::State::Unchanged;
  if (result.state != UpdateKindResult::State::Failed) {
    if (kindId_ == UpdateKindId::Url && !unchanged) {
      host_.AppendLog(result.text + "\r\n");
    } else {
      host_.AppendLog(EntryName(index_) + " (" + UpdateKindName(kindId_) + "): " + result.text + "\r\n");
    }
    Report(entryUrl_, true,
           unchanged || result.word == "nochg" ? "unchanged" : lookOnly_ ? "would be updated" : "updated");
    holds_.Release(index_);
    holds_.Note(index_, {now, unchanged ? "unchanged" : "updated", unchanged ? "" : result.note});
    return Next();
  }
  Fail(result.text + "\r\n");
  Report(entryUrl_, false, "failed (" + platform::text::ToUtf8(result.note.empty() ? result.text : result.note) + ")");
  if (testEntry_ >= 0) return Next();  // a test holds nothing back
  holds_.Note(index_, {now, "failed", result.note.empty() ? result.text : result.note});
  const std::string word = result.word.empty() ? "-" : result.word;
  std::int64_t until = 0;
  // The first match decides: a wait given in the result, then the growing backoff for rate limits,
  // then a permanent hold, then the fixed wait. A failure that matches none of them is not held
  // back.
  if (result.retryAfter > 0) {
    until = now + result.retryAfter;
    holds_.Hold(index_, {false, until, word, 0});
  } else if (result.rateLimited) {
    // Repeated rate limits double the recorded wait: 300 s, 600, 1200, 2400, then 3600, since 4800
    // is over the cap. A recorded backoff of 0 starts again at 300.
    const std::optional<settings::UpdateHold> before = holds_.Recorded(index_);
    const std::int64_t backoff = before && before->backoff > 0 ? std::min(before->backoff * 2, kRateBackoffMost)
                                                              : kRateBackoffFirst;
    until = now + backoff;
    holds_.Hold(index_, {false, until, word, backoff});
  } else if (result.retry == UpdateRetry::Never) {
    holds_.Hold(index_, {true, 0, word, 0});
    host_.AppendLog(EntryName(index_) + " is not sent again until the list or the URL settings change.\r\n");
  } else if (result.retry == UpdateRetry::Later) {
    until = now + kUpdateWaitSeconds;
    holds_.Hold(index_, {false, until, word, 0});
  }
  if (until > 0) host_.AppendLog(EntryName(index_) + " is not sent again before " + TimeOfDay(until) + ".\r\n");
  Next();
}

void UrlSession::OnHttpDone(std::uint32_t handle) {
  if (!active_ || handle == 0 || handle != request_) return;
  // Cleared before OnHttp, because the kind may send its next request there and store a new
  // handle.
  request_ = 0;
  DropKinds();
  std::optional<platform::http::Response> response = platform::http::TakeResponse(handle);
  // A missing response is turned into an error, so the kind still gets its call and can end the
  // entry.
  if (!response) {
    response.emplace();
    response->error = "no answer";
  }
  if (kind_) kind_->OnHttp(*response);
}

// Call this only where no ended kind's method is still running, as at the start of a callback.
void UrlSession::DropKinds() { ended_.clear(); }

void UrlSession::Fail(const std::string& logLine) {
  host_.AppendLog(logLine);
  // Failures accumulate: a later success does not clear the flag, and the run goes on.
  outcome_ |= RESULT_URL_FAILED;
}

void UrlSession::Report(const std::string& url, bool ok, const std::string& result) {
  owner_.UpdateEnded({index_ + 1, SecretFreeUrl(platform::text::ToUtf8(url)), ok, result});
}

void UrlSession::End() {
  std::string error;
  // A test leaves the stored holds untouched. A failed save is logged but does not change the
  // outcome.
  if (testEntry_ < 0 && !holds_.Save(&error)) host_.AppendLog("URL update: " + error + "\r\n");
  active_ = false;
  owner_.StepEnded(*this, outcome_, false);
}

// Stops the run without calling StepEnded. The holds noted so far are saved, and the kind is kept
// in ended_ instead of being destroyed here.
void UrlSession::Cancel() {
  if (request_ != 0) platform::http::Cancel(request_);
  request_ = 0;
  alive_.reset();
  if (kind_) ended_.push_back(std::move(kind_));
  if (testEntry_ < 0) holds_.Save();
  active_ = false;
}

// Unlike Cancel, this destroys the kinds and saves nothing, so it must not be called from a kind's
// own method. testEntry_ and lookOnly_ keep their values.
void UrlSession::Reset() {
  if (request_ != 0) platform::http::Cancel(request_);
  request_ = 0;
  alive_.reset();
  kind_.reset();
  ended_.clear();
  active_ = false;
  outcome_ = 0;
  entries_.clear();
}
