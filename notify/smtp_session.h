// The mail session: "helo", "mail from:", one "rcpt to:" per line of
// "MAIL.LST", "data", the mail, then "quit". With encryption or a login set
// ("Mail Security", "Mail Auth") it greets with EHLO, secures the connection
// (STARTTLS, or TLS from the start) and logs in (AUTH) before "mail from:".
// Each complete reply is logged and handled by the row of the state table for
// the current state and the reply's class; a class that no row of the state
// accepts fails the session ("quit", RESULT_MAIL_FAILED).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "notify/server_session.h"

namespace platform {
class SaslClient;
}

extern int g_bSmtpActive;            // the mail session owns the server connection
extern int g_nSmtpStep;              // complete replies received; STEP_QUIT once "quit" is sent
extern std::string g_strMailTo;      // the recipients named so far, each followed by ","
extern std::uint32_t g_hLookupSmtp;  // the pending lookup of the SMTP server

class SmtpSession : public ServerSession {
 public:
  // The reply that the session waits for.
  enum class State {
    Idle,
    Greeting,   // the connection's greeting (after the handshake, with TLS from the start)
    Helo,       // "helo"
    Ehlo,       // "EHLO": the server's capabilities
    StartTls,   // "STARTTLS"
    Handshake,  // the TLS handshake after "STARTTLS" (no reply: its end)
    Auth,       // "AUTH" and each response of the login
    Recipient,  // "mail from:", or the "rcpt to:" of the last recipient named
    Data,       // "data"
    MailDone,   // the end of the mail data
    Quit,       // "quit": any reply ends the session
  };

  SmtpSession(TransferRun& run, TransferHost& host, MainSettings& settings);
  ~SmtpSession() override;

  void Start();
  // WM_HOST_RESOLVED for g_hLookupSmtp.
  void OnResolved();
  // One complete reply; g_nSmtpStep has counted it.
  void Step(const std::string& reply);
  // The TLS handshake on the connection has ended (error 0: secured).
  void OnTlsEnded(int error);
  // The run's cancel: the connection closed and the session idle.
  void Cancel();
  // The session's state back to idle; its connection is the caller's.
  void Reset();

  State state() const { return state_; }
  bool Quitting() const override { return state_ == State::Quit; }

 private:
  void Greeted(const std::string& reply);
  void SendHelo();
  void SendEhlo();
  void EhloAccepted(const std::string& reply);
  void BeginTls(const std::string& reply);
  void StartTlsRefused(const std::string& reply);
  void SecureConnection();
  void StartLogin();
  void LoginChallenge(const std::string& reply);
  void LoggedIn(const std::string& reply);
  void LoginRefused(const std::string& reply);
  void OnConnect() override;
  void SendMailFrom();
  void SendMailFrom(const std::string&) { SendMailFrom(); }
  void NextRecipient(const std::string& reply);
  void SendMail(const std::string& reply);
  void Delivered(const std::string& reply);
  void End(const std::string& reply);
  void EndSession() override { End(std::string()); }
  void Fail();
  void SendQuit();

  // The sender: "Mail From", else the FTP account.
  std::string Sender() const;

  State state_ = State::Idle;
  int security_ = 0;         // "Mail Security" of this session: 0 none, 1 STARTTLS, 2 TLS from the start
  bool auth_ = false;        // "Mail Auth" of this session
  bool tlsActive_ = false;   // the connection is secured
  std::string capabilities_; // the last EHLO reply
  std::unique_ptr<platform::SaslClient> login_;
  static const StepRow<SmtpSession, State> kSteps[];
};
