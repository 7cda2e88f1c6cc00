#include "notify/run/test_run.h"

#include "net/net_conn.h"
#include "notify/address/no_address.h"
#include "notify/result_flags.h"
#include "notify/run/result_words.h"
#include "notify/run/step_messages.h"
#include "notify/run/transfer_run.h"
#include "notify/session/ftp_session.h"
#include "notify/session/smtp_session.h"
#include "notify/session/url_session.h"
#include "notify/transfer_host.h"
#include "notify/update/update_entry.h"
#include "notify/update/update_look.h"
#include "notify/update/update_url.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "settings/update_list.h"

using platform::text::Sjis;
using platform::text::Tr;

std::optional<TestTarget> TestTargetOf(const std::string& word) {
  if (word == "ftp") return TestTarget::Ftp;
  if (word == "mail") return TestTarget::Mail;
  if (word == "url") return TestTarget::Url;
  return std::nullopt;
}

TestRun::TestRun(TransferHost& host, TestTarget target, int entry)
    : host_(host), target_(target), entry_(entry), messages_(std::make_unique<StepMessages>(host, steps_)) {
  StepOwner& owner = *this;
  switch (target_) {
    case TestTarget::Ftp: {
      auto step = std::make_unique<FtpSession>(owner, host_, settings_);
      step->SetTestOnly(true);
      steps_.push_back(std::move(step));
      break;
    }
    case TestTarget::Mail: {
      auto step = std::make_unique<SmtpSession>(owner, host_, settings_);
      step->SetTestOnly(true);
      steps_.push_back(std::move(step));
      break;
    }
    case TestTarget::Url: {
      auto step = std::make_unique<UrlSession>(owner, host_, settings_);
      step->SetTestEntry(entry_ - 1);
      steps_.push_back(std::move(step));
      break;
    }
  }
}

TestRun::~TestRun() {
  host_.KillTimeoutTimer();
  publicLookup_.Cancel();
  if (active_) g_ServerConn.Close(1);
  for (const std::unique_ptr<PublishStep>& step : steps_) step->Reset();
}

void TestRun::Start(const MainSettings& settings, const Confirm& confirm) {
  settings_ = settings;
  result_ = 0;
  active_ = true;
  host_.ClearLog();
  host_.RunBegan(1);
  const std::string& server = target_ == TestTarget::Ftp ? settings_.m_strFtpServer : settings_.m_strSmtpServer;
  if (target_ != TestTarget::Url && server.empty()) {
    host_.AppendLog(target_ == TestTarget::Ftp ? "No FTP server is set: nothing to test.\r\n"
                                               : "No SMTP server is set: nothing to test.\r\n");
    return End(RESULT_NOTHING_SENT);
  }
  if (target_ == TestTarget::Url) {
    std::string error;
    const auto entries = settings::ReadUpdateList(&error);
    if (!entries || entry_ < 1 || entry_ > static_cast<int>(entries->size())) {
      host_.AppendLog("URL test: " + std::string(settings::kUpdateFile) +
                      (entries ? " has no entry " + std::to_string(entry_) : ": " + error) + ".\r\n");
      return End(RESULT_NOTHING_SENT);
    }
    UpdateEntryError why = UpdateEntryError::None;
    const std::optional<UpdateEntry> entry = ParseUpdateEntry((*entries)[static_cast<std::size_t>(entry_ - 1)], &why);
    if (!entry) {
      host_.AppendLog("URL test: entry " + std::to_string(entry_) + " is not usable: " + UpdateEntryErrorText(why) +
                      ".\r\n");
      return End(RESULT_NOTHING_SENT);
    }
    // A plain URL has no way to look: the request may change what it names.
    const bool looks = CanLookWithoutChanging(*entry);
    static_cast<UrlSession&>(*steps_.front()).SetTestEntry(entry_ - 1, looks);
    if (!looks) {
      const std::string question = Tr("この URL は送ると更新されます。送信しますか？\n") + MaskedUrl(entry->url);
      if (!confirm || !confirm(question)) {
        host_.AppendLog("URL test: not sent.\r\n");
        return End(RESULT_NOTHING_SENT);
      }
    }
  }
  // What a run would publish: the adapter address, or the public one found now.
  if (target_ == TestTarget::Url && settings_.m_nAddressSource == 1) {
    publicLookup_.Start(settings_, [this](const PublicAddressResult& r) {
      for (const std::string& line : r.log) host_.AppendLog(line);
      if (!r.found) return End(RESULT_ADDRESS_NOT_FOUND);
      values_ = {1, r.address, TransferRun::PublishedIpv6Address(settings_)};
      StartStep();
    });
    return;
  }
  values_ = {1, IsNoAddress(settings_.m_strAddress) ? std::string() : settings_.m_strAddress,
             TransferRun::PublishedIpv6Address(settings_)};
  StartStep();
}

void TestRun::StartStep() {
  if (!steps_.front()->Start()) End(RESULT_NOTHING_SENT);
}

void TestRun::StepEnded(PublishStep&, int outcome, bool) { End(outcome); }

void TestRun::UpdateEnded(const UpdateOutcome& outcome) {
  host_.AppendLog("URL test: " + platform::text::FromUtf8(outcome.result) + ".\r\n");
}

void TestRun::Cancel() {
  if (!active_) return;
  host_.KillTimeoutTimer();
  publicLookup_.Cancel();
  if (platform::WSAIsBlocking()) platform::WSACancelBlockingCall();
  messages_->pipeline.Clear();
  PublishStep& step = *steps_.front();
  int flags = RESULT_CANCELLED;
  if (step.Active()) {
    flags |= step.Outcome();
    step.Cancel();
    host_.AppendLog(step.CancelLine());
  }
  End(flags);
}

void TestRun::OnTimeout() {
  if (steps_.front()->Active() && steps_.front()->OnTimeout()) return;
  Cancel();
}

void TestRun::End(int flags) {
  if (!active_) return;
  active_ = false;
  result_ = flags;
  host_.KillTimeoutTimer();
  if (flags == 0) {
    host_.AppendLog("Test succeeded.\r\n");
    host_.ShowStatus(Tr("テスト成功"));
  } else {
    host_.AppendLog((flags & RESULT_NOTHING_SENT) != 0 ? "Nothing was tested.\r\n" : "Test failed.\r\n");
    const std::string word = ResultWord(flags & ~RESULT_NOTHING_SENT);
    host_.ShowStatus(word.empty() ? Tr("テスト失敗") : word);
  }
  host_.RunEnded(1, flags);
}
