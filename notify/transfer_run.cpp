#include "notify/transfer_run.h"

#include <utility>

#include "dialup/dialup.h"
#include "net/address_class.h"
#include "net/net_conn.h"
#include "net/reply_pipeline.h"
#include "net/ipv6_choice.h"
#include "notify/address_notes.h"
#include "notify/result_words.h"
#include "notify/run_templates.h"
#include "notify/transfer_host.h"
#include "platform/profile.h"
#include "platform/shutdown.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/keys.h"
#include "settings/main_settings.h"
#include "settings/update_list.h"

using platform::text::Sjis;

int g_nNotifyKind = 0;
int g_bTransferBusy = 0;
int g_nResultFlags = 0;
int g_nItemIndex = 0;

class TransferRun::Replies : public ReplySink {
 public:
  explicit Replies(TransferRun& run) : run_(run), pipeline(g_ServerConn, *this) {}
  bool WantsReplies() const override { return run_.WantsReplies(); }
  void OnReply(const std::string& reply) override { run_.OnReply(reply); }
  void OnConnectionLost(ConnectionLoss why) override { run_.OnConnectionLost(why); }
  void OnTlsEnded(int error) override { run_.OnTlsEnded(error); }

 private:
  TransferRun& run_;

 public:
  ReplyPipeline pipeline;
};

TransferRun::TransferRun(TransferHost& host, MainSettings& settings)
    : host_(host),
      settings_(settings),
      replies_(std::make_unique<Replies>(*this)),
      ftp_(*this, host, settings),
      smtp_(*this, host, settings),
      url_(*this, host) {}

TransferRun::~TransferRun() = default;

void TransferRun::BeginRun(int kind) {
  host_.SetTransferButtonText(Sjis("転送ｷｬﾝｾﾙ"));
  g_nNotifyKind = kind;
  g_bTransferBusy = 1;
}

void TransferRun::EndRun(bool success) {
  host_.SetTransferButtonText(Sjis("手動転送"));
  g_bTransferBusy = 0;
  if (endListener_) endListener_(g_nNotifyKind, success);
}

void TransferRun::RunTransfer() {
  const std::string reason = std::exchange(reason_, std::string());
  if (settings_.m_bFtp == 0 && settings_.m_bMail == 0 && settings_.m_bUrl == 0) return EndRun();
  const bool publicAddress = settings_.m_nAddressSource == 1;
  // The adapter address is what goes out unless the public one is chosen.
  if (!publicAddress && IsNoAddress(settings_.m_strAddress)) {
    EndRun();
    host_.ShowStatus(Sjis("IPｱﾄﾞﾚｽ不正"));
    return;
  }
  host_.ClearLog();
  if (!reason.empty()) host_.AppendLog(reason);
  host_.AppendLog(AdapterAddressNote(settings_.m_strAddress));
  if (!publicAddress) return StartSessions();
  publicAddress_.clear();
  // A cancel (the user's) drops the lookup; each method has its own time-out.
  publicLookup_.Start(settings_, [this](const PublicAddressResult& r) { OnPublicAddress(r); });
}

void TransferRun::OnPublicAddress(const PublicAddressResult& result) {
  if (g_bTransferBusy == 0) return;
  for (const std::string& line : result.log) host_.AppendLog(line);
  host_.ShowPublicAddress(result.found ? result.address : std::string());
  if (!result.found) {
    // As a server that cannot be found: the result alone, no session.
    g_nResultFlags |= RESULT_ADDRESS_NOT_FOUND;
    return ShowRunResult();
  }
  publicAddress_ = result.address;
  StartSessions();
}

std::string TransferRun::PublishedAddress() const {
  return settings_.m_nAddressSource == 1 ? publicAddress_ : settings_.m_strAddress;
}

std::string TransferRun::PublishedIpv6Address() const { return ChosenIpv6Text(settings_.m_bIpv6Temporary == 1); }

void TransferRun::StartSessions() {
  runIpv6Address_ = PublishedIpv6Address();
  if (settings_.m_bFtp != 0 && !HtmlList().empty()) {
    StartFtpSession();  // the mail session, when set up, follows at its end
  } else if (settings_.m_bMail != 0 && !MailText().empty()) {
    StartSmtpSession();  // the update session, when set up, follows at its end
  } else if (!StartUrlSession()) {
    NoFileEnding();
  }
}

// RESULT_DIAL_FAILED has no result word: the status line keeps the dial-up's.
void TransferRun::DialFailed(std::string_view reason) {
  if (g_bTransferBusy == 0) return;  // already ended (cancelled)
  host_.AppendLog("Start notification not sent: the dial-up failed (" + std::string(reason) + ").\r\n");
  g_nResultFlags |= RESULT_DIAL_FAILED;
  ShowRunResult();
}

void TransferRun::NoFileEnding() {
  EndRun();
  host_.ShowStatus(Sjis("ファイル無"));
}

const std::string& TransferRun::HtmlList() const { return HtmlListOfKind(settings_, g_nNotifyKind); }
const std::string& TransferRun::MailText() const { return MailTextOfKind(settings_, g_nNotifyKind); }

bool TransferRun::MailFollows() const { return settings_.m_bMail != 0 && !MailText().empty(); }

bool TransferRun::StartUrlSession() {
  if (settings_.m_bUrl == 0) return false;
  std::string error;
  std::optional<std::vector<std::string>> entries = settings::ReadUpdateListForRun(&error);
  if (entries && entries->empty()) return false;
  url_.Start(std::move(entries), error);
  return true;
}

void TransferRun::OnFtpSessionEnded() {
  if (MailFollows()) {
    StartSmtpSession();
  } else {
    OnSmtpSessionEnded();  // what follows the mail session follows here
  }
}

void TransferRun::OnSmtpSessionEnded() {
  if (!StartUrlSession()) FinishRun();
}

void TransferRun::OnFtpServerNotFound() {
  if (MailFollows()) {
    StartSmtpSession();  // it arms the time-out afresh
  } else {
    OnSmtpServerNotFound();
  }
}

void TransferRun::OnSmtpServerNotFound() {
  if (!StartUrlSession()) ShowRunResult();
}

void TransferRun::CancelRun() {
  host_.KillTimeoutTimer();
  publicLookup_.Cancel();
  g_nResultFlags |= RESULT_CANCELLED;
  // The FTP session's wait for its data connection, or its upload, ends here.
  if (platform::WSAIsBlocking()) {
    platform::WSACancelBlockingCall();
    host_.AppendLog("Brockin call canceled!!\r\n");
  }
  replies_->pipeline.Clear();
  if (g_bFtpActive != 0) {
    ftp_.Cancel();
    host_.AppendLog("FTP conection canceled!!\r\n");
    if (MailFollows()) {
      StartSmtpSession();  // it arms the time-out afresh
      return;
    }
    if (StartUrlSession()) return;
  }
  if (g_bSmtpActive != 0) {
    smtp_.Cancel();
    host_.AppendLog("SMTP conection canceled!!\r\n");
    if (StartUrlSession()) return;
  }
  if (url_.Active()) {
    url_.Cancel();
    host_.AppendLog("URL update canceled!!\r\n");
  }
  FinishRun();
}

void TransferRun::ShowRunResult() {
  const bool success = g_nResultFlags == 0;
  if (success) {
    host_.ShowStatus(Sjis("転送成功"));
    host_.ShowTrayResult(true);
    PlayResultSound(settings::kTransGood);
  } else {
    const std::string word = ResultWord(g_nResultFlags);
    if (!word.empty()) host_.ShowStatus(word);
    if (settings_.m_bFtp != 0 && HtmlList().empty()) host_.ShowStatus(Sjis("FTPﾌｧｲﾙ不足"));
    if (settings_.m_bMail != 0 && MailText().empty()) host_.ShowStatus(Sjis("ﾒｰﾙﾌｧｲﾙ不足"));
    host_.ShowTrayResult(false);
    PlayResultSound(settings::kTransFail);
    g_nResultFlags = 0;
  }
  EndRun(success);
}

// The WAV file the sound settings name, or the beep when they name none.
void TransferRun::PlayResultSound(const char* key) {
  host_.PlayResultSound(platform::GetPrivateProfileString(settings::kSoundOption, key, "", settings::kTextBuffer,
                                                          settings::kSettingsFile));
}

void TransferRun::FinishRun() {
  ShowRunResult();
  if (g_nNotifyKind != 2) return;
  if (settings_.m_bRasTimer != 0 && g_bRasConnected == 1) host_.HangUpDialup();
  if (platform::GetPrivateProfileInt(settings::kExtendOption, settings::kShutdown, 0, settings::kSettingsFile) != 1) {
    return;
  }
  host_.SaveSettings();
  std::string error;
  if (!platform::RequestPowerOff(&error)) host_.AppendLog("Shutdown refused!! " + error + "\r\n");
}

bool TransferRun::OnHostResolved(std::uint32_t handle) {
  if (handle == 0) return false;
  if (handle == g_hLookupFtp) {
    ftp_.OnResolved();
  } else if (handle == g_hLookupSmtp) {
    smtp_.OnResolved();
  } else {
    return false;
  }
  return true;
}

void TransferRun::OnSocketEvent(std::uintptr_t socket, long event, int error) {
  replies_->pipeline.OnSocketEvent(socket, event, error);
}

void TransferRun::OnTimeout() {
  if (g_bFtpActive != 0 && ftp_.state() == FtpSession::State::Quit) return ftp_.EndAfterQuit();
  if (g_bSmtpActive != 0 && smtp_.state() == SmtpSession::State::Quit) return smtp_.EndAfterQuit();
  CancelRun();
}

bool TransferRun::WantsReplies() const { return g_bFtpActive != 0 || g_bSmtpActive != 0; }

void TransferRun::OnReply(const std::string& reply) {
  if (g_bFtpActive != 0) {
    ++g_nFtpStep;
    ftp_.Step(reply);
  } else {
    ++g_nSmtpStep;
    smtp_.Step(reply);
  }
}

void TransferRun::OnConnectionLost(ConnectionLoss why) {
  if (g_bFtpActive != 0) {
    ftp_.OnConnectionLost(why);
  } else {
    smtp_.OnConnectionLost(why);
  }
}

void TransferRun::OnTlsEnded(int error) {
  if (g_bFtpActive != 0) {
    ftp_.OnTlsEnded(error);
  } else if (g_bSmtpActive != 0) {
    smtp_.OnTlsEnded(error);
  }
}

void TransferRun::Abandon() {
  host_.KillTimeoutTimer();
  publicLookup_.Cancel();
  if (platform::WSAIsBlocking()) platform::WSACancelBlockingCall();
  g_ServerConn.Close(1);
  replies_->pipeline.Clear();
  ftp_.Reset();
  smtp_.Reset();
  url_.Reset();
  g_nResultFlags = 0;
  g_nNotifyKind = 0;
  g_bTransferBusy = 0;
}
