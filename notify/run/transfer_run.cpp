#include "notify/run/transfer_run.h"

#include <algorithm>
#include <utility>

#include "net/net_conn.h"
#include "net/net_messages.h"
#include "net/ipv6_choice.h"
#include "net/reply_pipeline.h"
#include "notify/address/address_notes.h"
#include "notify/address/no_address.h"
#include "notify/run/publish_steps.h"
#include "notify/run/result_words.h"
#include "notify/text/run_templates.h"
#include "notify/transfer_host.h"
#include "platform/profile.h"
#include "platform/shutdown.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/window.h"
#include "settings/keys.h"

using platform::text::Tr;

// The window that receives the server connection's messages, and the run as
// the reply pipeline's sink: the replies go to the step that holds the
// connection.
class TransferRun::Messages : public platform::Window, public ReplySink {
 public:
  // The newest run receives the connection's messages; when it goes, the
  // newest of those still there does again.
  explicit Messages(TransferRun& run) : run_(run), pipeline(g_ServerConn, *this) {
    Owners().push_back(this);
    g_ServerConn.m_hWndOwner = this;
  }
  ~Messages() override {
    platform::CancelSocketsFor(this);
    platform::CancelLookupsFor(this);
    std::vector<Messages*>& owners = Owners();
    owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
    if (g_ServerConn.m_hWndOwner == this) g_ServerConn.m_hWndOwner = owners.empty() ? nullptr : owners.back();
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HOST_RESOLVED) {
      const auto handle = static_cast<std::uint32_t>(wParam);
      for (const std::unique_ptr<PublishStep>& step : run_.steps_) {
        if (step->OnHostResolved(handle)) break;
      }
    } else if (message == WM_SOCKET_EVENT) {
      const auto l = static_cast<WPARAM>(lParam);
      run_.host_.HandlingReplies(true);
      pipeline.OnSocketEvent(wParam, LOWORD(l), static_cast<int>(HIWORD(l)));
      run_.host_.HandlingReplies(false);
    }
    return Window::WindowProc(message, wParam, lParam);
  }

  bool WantsReplies() const override { return Sink() != nullptr; }
  void OnReply(const std::string& reply) override {
    if (ReplySink* sink = Sink()) sink->OnReply(reply);
  }
  void OnConnectionLost(ConnectionLoss why) override {
    if (ReplySink* sink = Sink()) sink->OnConnectionLost(why);
  }
  void OnTlsEnded(int error) override {
    if (ReplySink* sink = Sink()) sink->OnTlsEnded(error);
  }
  bool HandshakeFollows() const override {
    ReplySink* sink = Sink();
    return sink != nullptr && sink->HandshakeFollows();
  }
  void OnBytesAfterReply(const std::string& reply) override {
    if (ReplySink* sink = Sink()) sink->OnBytesAfterReply(reply);
  }

 private:
  ReplySink* Sink() const {
    PublishStep* step = run_.ActiveStep();
    return step != nullptr ? step->Replies() : nullptr;
  }

  static std::vector<Messages*>& Owners() {
    static std::vector<Messages*> owners;
    return owners;
  }

  TransferRun& run_;

 public:
  ReplyPipeline pipeline;
};

TransferRun::TransferRun(TransferHost& host)
    : host_(host), messages_(std::make_unique<Messages>(*this)), steps_(BuildPublishSteps(*this, host, settings_)) {}

TransferRun::~TransferRun() = default;

void TransferRun::AddRunListener(RunListener* listener) { listeners_.push_back(listener); }

void TransferRun::RemoveRunListener(RunListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TransferRun::BeginRun(int kind) {
  host_.SetTransferButtonText(Tr("転送ｷｬﾝｾﾙ"));
  kind_ = kind;
  phase_ = Phase::Running;
  host_.RunBegan(kind);
  for (RunListener* listener : std::vector<RunListener*>(listeners_)) listener->RunBegan(kind);
}

void TransferRun::EndRun(int flags) {
  host_.SetTransferButtonText(Tr("手動転送"));
  phase_ = Phase::Idle;
  host_.RunEnded(kind_, flags);
  // A listener may remove itself while it hears the end.
  for (RunListener* listener : std::vector<RunListener*>(listeners_)) listener->RunEnded(kind_, flags);
}

void TransferRun::RunTransfer(const MainSettings& settings) {
  phase_ = Phase::Running;  // a dial that was waited for is up
  Adopt(settings);
  const std::string reason = std::exchange(reason_, std::string());
  if (!SetUpToSend(settings_)) return EndRun(RESULT_NOTHING_SENT);
  const bool publicAddress = settings_.m_nAddressSource == 1;
  // The adapter address is what goes out unless the public one is chosen.
  if (!publicAddress && IsNoAddress(settings_.m_strAddress)) {
    EndRun(RESULT_NOTHING_SENT | RESULT_ADDRESS_NOT_FOUND);
    host_.ShowStatus(Tr("IPｱﾄﾞﾚｽ不正"));
    return;
  }
  host_.ClearLog();
  if (!reason.empty()) host_.AppendLog(reason);
  host_.AppendLog(AdapterAddressNote(settings_.m_strAddress));
  if (!publicAddress) return StartSteps();
  publicAddress_.clear();
  // A cancel (the user's) drops the lookup; each method has its own time-out.
  publicLookup_.Start(settings_, [this](const PublicAddressResult& r) { OnPublicAddress(r); });
}

void TransferRun::OnPublicAddress(const PublicAddressResult& result) {
  if (!TransferBusy()) return;
  for (const std::string& line : result.log) host_.AppendLog(line);
  host_.ShowPublicAddress(result.found ? result.address : std::string());
  if (!result.found) {
    // As a server that cannot be found: the result alone, no step.
    Gather(RESULT_ADDRESS_NOT_FOUND);
    return ShowRunResult();
  }
  publicAddress_ = result.address;
  StartSteps();
}

std::string TransferRun::PublishedAddress(const MainSettings& settings) const {
  return settings.m_nAddressSource == 1 ? publicAddress_ : settings.m_strAddress;
}

std::string TransferRun::PublishedIpv6Address(const MainSettings& settings) {
  return ChosenIpv6Text(settings.m_bIpv6Temporary == 1);
}

void TransferRun::StartSteps() {
  values_ = {kind_, PublishedAddress(), PublishedIpv6Address()};
  if (!StartStepAfter(-1)) NoFileEnding();
}

bool TransferRun::StartStepAfter(int index) {
  for (std::size_t i = static_cast<std::size_t>(index + 1); i < steps_.size(); ++i) {
    if (steps_[i]->Start()) return true;
  }
  return false;
}

// RESULT_DIAL_FAILED has no result word: the status line keeps the dial-up's.
void TransferRun::DialFailed(std::string_view reason) {
  if (!TransferBusy()) return;  // already ended (cancelled)
  phase_ = Phase::Running;
  host_.AppendLog("Start notification not sent: the dial-up failed (" + std::string(reason) + ").\r\n");
  Gather(RESULT_DIAL_FAILED);
  ShowRunResult();
}

void TransferRun::NoFileEnding() {
  EndRun(RESULT_NOTHING_SENT);
  host_.ShowStatus(Tr("ファイル無"));
}

// The step's end hands over to the next step that starts. After the last, a
// run finishes (an end notification's hang-up and shut-down follow), while a
// server that was not found shows the result alone.
void TransferRun::StepEnded(PublishStep& step, int outcome, bool serverNotFound) {
  resultFlags_ |= outcome;
  if (StartStepAfter(IndexOf(step))) return;
  if (serverNotFound) return ShowRunResult();
  FinishRun();
}

void TransferRun::CancelRun() {
  phase_ = Phase::Running;  // a wait for the dial ends here too
  host_.KillTimeoutTimer();
  publicLookup_.Cancel();
  resultFlags_ |= RESULT_CANCELLED;
  // The FTP session's wait for its data connection, or its upload, ends here.
  if (platform::WSAIsBlocking()) {
    platform::WSACancelBlockingCall();
    host_.AppendLog("Brockin call canceled!!\r\n");
  }
  messages_->pipeline.Clear();
  if (PublishStep* step = ActiveStep()) {
    resultFlags_ |= step->Outcome();
    step->Cancel();
    host_.AppendLog(step->CancelLine());
    if (StartStepAfter(IndexOf(*step))) return;  // it arms the time-out afresh
  }
  FinishRun();
}

void TransferRun::ShowRunResult() {
  const int flags = resultFlags_;
  const bool success = flags == 0;
  if (success) {
    host_.ShowStatus(Tr("転送成功"));
    host_.ShowTrayResult(true);
    PlayResultSound(settings::kTransGood);
  } else {
    const std::string word = ResultWord(flags);
    if (!word.empty()) host_.ShowStatus(word);
    if (settings_.m_bFtp != 0 && HtmlListOfKind(settings_, kind_).empty()) host_.ShowStatus(Tr("FTPﾌｧｲﾙ不足"));
    if (settings_.m_bMail != 0 && MailTextOfKind(settings_, kind_).empty()) host_.ShowStatus(Tr("ﾒｰﾙﾌｧｲﾙ不足"));
    host_.ShowTrayResult(false);
    PlayResultSound(settings::kTransFail);
    resultFlags_ = 0;
  }
  EndRun(flags);
}

// The WAV file the sound settings name, or the beep when they name none.
void TransferRun::PlayResultSound(const char* key) {
  host_.PlayResultSound(platform::GetPrivateProfileString(settings::kSoundOption, key, "", settings::kTextBuffer,
                                                          settings::kSettingsFile));
}

void TransferRun::FinishRun() {
  ShowRunResult();
  if (kind_ != 2) return;
  if (settings_.m_bRasTimer != 0) host_.HangUpDialup();
  if (platform::GetPrivateProfileInt(settings::kExtendOption, settings::kShutdown, 0, settings::kSettingsFile) != 1) {
    return;
  }
  host_.SaveSettings();
  std::string error;
  if (!platform::RequestPowerOff(&error)) host_.AppendLog("Shutdown refused!! " + error + "\r\n");
}

void TransferRun::ReadControls() { host_.ReadControls(settings_); }

void TransferRun::OnTimeout() {
  if (PublishStep* step = ActiveStep(); step != nullptr && step->OnTimeout()) return;
  CancelRun();
}

const std::string& TransferRun::PendingReply() const { return messages_->pipeline.PendingReply(); }

bool TransferRun::ConnectionInUse() const {
  PublishStep* step = ActiveStep();
  return step != nullptr && step->Replies() != nullptr;
}

PublishStep* TransferRun::ActiveStep() const {
  for (const std::unique_ptr<PublishStep>& step : steps_) {
    if (step->Active()) return step.get();
  }
  return nullptr;
}

int TransferRun::IndexOf(const PublishStep& step) const {
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].get() == &step) return static_cast<int>(i);
  }
  return static_cast<int>(steps_.size());
}

void TransferRun::Abandon() {
  host_.KillTimeoutTimer();
  publicLookup_.Cancel();
  if (platform::WSAIsBlocking()) platform::WSACancelBlockingCall();
  g_ServerConn.Close(1);
  messages_->pipeline.Clear();
  for (const std::unique_ptr<PublishStep>& step : steps_) step->Reset();
  resultFlags_ = 0;
  kind_ = 0;
  phase_ = Phase::Idle;
}
