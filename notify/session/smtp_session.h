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

#include "notify/session/server_session.h"
#include "notify/text/template_file.h"

namespace platform {
class SaslClient;
}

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

  SmtpSession(StepOwner& owner, TransferHost& host, const MainSettings& settings);
  ~SmtpSession() override;

  State state() const { return state_; }
  // The recipients named so far, each followed by "," (g_strMailTo).
  const std::string& MailTo() const { return mailTo_; }
  // The line of "MAIL.LST" that the next "rcpt to:" names, from 0 (g_nItemIndex).
  int ItemIndex() const { return itemIndex_; }

 private:
  bool Wanted() const override;
  bool Prepare() override;
  Server Begin() override;
  void OnConnect() override;
  bool AwaitsHandshakeReply() const override { return state_ == State::StartTls; }
  bool Step(const std::string& reply) override;
  void Secured(bool afterCommand) override;
  void QuitSent() override { state_ = State::Quit; }
  void ResetState() override;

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
  void SendMailFrom();
  void SendMailFrom(const std::string&) { SendMailFrom(); }
  void NextRecipient(const std::string& reply);
  void SendMail(const std::string& reply);
  void Delivered(const std::string& reply);

  // The mail text of the run's kind.
  const std::string& MailText() const;
  // The sender: "Mail From", else the FTP account.
  std::string Sender() const;

  State state_ = State::Idle;
  int security_ = 0;         // "Mail Security" of this session: 0 none, 1 STARTTLS, 2 TLS from the start
  bool auth_ = false;        // "Mail Auth" of this session
  int itemIndex_ = 0;
  std::string mailTo_;
  std::string capabilities_; // the last EHLO reply
  TemplateFile text_;        // the mail text, read at the start
  std::unique_ptr<platform::SaslClient> login_;
  static const StepRow<SmtpSession, State> kSteps[];
};
