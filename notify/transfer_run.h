// One transfer run: its start with the early endings, the hand-over from the
// FTP session to the mail session, the cancel (the user's or the time-out's),
// and the report of its result. The run owns the run state below and both
// sessions; the window reaches it through its forwarders and routes the
// server connection's messages to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "notify/ftp_session.h"
#include "notify/public_address.h"
#include "notify/smtp_session.h"
#include "notify/url_session.h"

class TransferHost;
struct MainSettings;

// Failure causes gathered in g_nResultFlags during a run; 0 is success.
constexpr int RESULT_DIAL_FAILED = 0x01;  // the start notification's dial failed; no word of its own
constexpr int RESULT_FTP_FAILED = 0x02;
constexpr int RESULT_FTP_NOT_FOUND = 0x04;
constexpr int RESULT_ADDRESS_NOT_FOUND = 0x08;  // the public address was chosen and no method found it
constexpr int RESULT_MAIL_FAILED = 0x10;
constexpr int RESULT_SMTP_NOT_FOUND = 0x20;
constexpr int RESULT_CANCELLED = 0x40;
constexpr int RESULT_URL_FAILED = 0x80;  // an entry of the update list was not accepted

extern int g_nNotifyKind;    // 1 start notification or manual transfer, 2 end notification
extern int g_bTransferBusy;  // 1 while a run is in progress
extern int g_nResultFlags;   // failure causes gathered during the run
extern int g_nItemIndex;     // the running session's current template file or recipient

class TransferRun {
 public:
  TransferRun(TransferHost& host, MainSettings& settings);
  ~TransferRun();

  // A starter's part: button 1018 becomes the cancel button, the kind is set
  // and the run is busy. RunTransfer follows (at once, or after the dial).
  void BeginRun(int kind);
  void RunTransfer();
  // A line (CP932, CR LF ended) that the next run's log begins with: why the
  // run started. RunTransfer takes it, whether the run goes ahead or not.
  void SetRunReason(std::string lines) { reason_ = std::move(lines); }
  // Hears the end of every run once it is idle again: its kind, and whether
  // it succeeded (a run that ended before any session did not).
  using EndListener = std::function<void(int kind, bool success)>;
  void SetEndListener(EndListener listener) { endListener_ = std::move(listener); }
  // The dial that a start notification waited for failed (reason, ASCII, says
  // why): the run ends as a failed run, with a log line, without a session.
  void DialFailed(std::string_view reason);
  void CancelRun();
  void ShowRunResult();
  void FinishRun();

  // WM_HOST_RESOLVED for one of the sessions' lookups; false for any other handle.
  bool OnHostResolved(std::uint32_t handle);
  // WM_SOCKET_EVENT of the server connection: the socket (wParam), the event
  // and its error (the low and the high word of lParam).
  void OnSocketEvent(std::uintptr_t socket, long event, int error);
  // TIMER_TRANSFER_TIMEOUT: the running session's time-out cancels the run;
  // once "quit" has been sent, the short wait for its reply ends the session
  // normally (what was sent has been delivered).
  void OnTimeout();

  void StartFtpSession() { ftp_.Start(); }
  void StartSmtpSession() { smtp_.Start(); }
  FtpSession& Ftp() { return ftp_; }
  SmtpSession& Smtp() { return smtp_; }

  // The sessions' ends: the FTP session hands over to the mail session when
  // one follows; otherwise, and after the mail session, the run finishes.
  void OnFtpSessionEnded();
  void OnSmtpSessionEnded();
  void OnUrlSessionEnded() { FinishRun(); }
  // The FTP server was not found: the mail session, or the result alone.
  void OnFtpServerNotFound();
  void OnSmtpServerNotFound();
  // WM_HTTP_DONE of the update session's request.
  void OnHttpDone(std::uint32_t handle) { url_.OnHttpDone(handle); }

  // What %IPADDRESS% and %TAVEK% publish: the adapter address, or with the
  // public address chosen the one this run found. %IPV6ADDRESS%: the chosen
  // global IPv6 address of this moment, or empty.
  std::string PublishedAddress() const;
  std::string PublishedIpv6Address() const;
  // %IPV6ADDRESS% as this run's sessions publish it: read once, when they start.
  const std::string& RunIpv6Address() const { return runIpv6Address_; }

  // Whether the mail session follows the FTP session in this run.
  bool MailFollows() const;
  // The update session after the FTP and mail sessions, when "URL更新" is on
  // and the update list has an entry (or cannot be read, which the session
  // reports); the list is read once for it. False when none starts.
  bool StartUrlSession();
  UrlSession& Url() { return url_; }
  // The template list and mail text of the run's kind.
  const std::string& HtmlList() const;
  const std::string& MailText() const;

  // Leaves nothing behind: the wait and the connection closed, both sessions
  // and the run idle (a window that goes away, a test's end).
  void Abandon();

 private:
  // The run as the reply pipeline's sink: the replies go to the session that
  // owns the server connection.
  class Replies;
  friend class Replies;
  bool WantsReplies() const;
  void OnReply(const std::string& reply);
  void OnConnectionLost(ConnectionLoss why);
  void OnTlsEnded(int error);
  // Button 1018 back to "手動転送" and the run no longer busy.
  void EndRun(bool success = false);
  void NoFileEnding();
  // The sessions that the settings ask for, once the address is known.
  void StartSessions();
  void OnPublicAddress(const PublicAddressResult& result);
  void PlayResultSound(const char* key);

  TransferHost& host_;
  MainSettings& settings_;
  std::unique_ptr<Replies> replies_;
  std::string reason_;
  EndListener endListener_;
  FtpSession ftp_;
  SmtpSession smtp_;
  UrlSession url_;
  PublicAddressLookup publicLookup_;
  std::string publicAddress_;  // found for this run
  std::string runIpv6Address_;  // read for this run's sessions
};
