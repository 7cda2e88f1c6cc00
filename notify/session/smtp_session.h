// The mail session: "helo", "mail from:", one "rcpt to:" per line of
// "MAIL.LST", "data", the mail, then "quit". With encryption or a login set
// ("Mail Security", "Mail Auth") it greets with EHLO, secures the connection
// (STARTTLS, or TLS from the start) and logs in (AUTH) before "mail from:".
// Each complete reply is logged and handled by the row of the state table for
// the current state and the reply's class; a class that no row of the state
// accepts fails the session ("quit", RESULT_MAIL_FAILED).
//
// With "Mail Auth" 2 the login is OAUTHBEARER, else XOAUTH2, with an access
// token (notify/oauth/access_token.h), only inside TLS. In the EHLO mode a
// server that offers PIPELINING gets "mail from:" and every "rcpt to:" in one
// write, and the mail with "quit" in another; one refused recipient still
// means no mail: "data" goes only after every reply of the envelope.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "notify/session/server_session.h"
#include "notify/text/template_file.h"

namespace platform {
class SaslClient;
}
class AccessTokenSource;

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
    Token,      // the access token of an OAuth login being fetched (no reply awaited)
    OAuth,      // "AUTH" of OAUTHBEARER or XOAUTH2, and the response to its error report
    Recipient,  // "mail from:", or the "rcpt to:" of the last recipient named
    Envelope,   // the replies to a pipelined "mail from:" and its "rcpt to:" lines
    Data,       // "data"
    MailDone,   // the end of the mail data
    Rset,       // "RSET" of a test, where "mail from:" would follow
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
  bool Pipelining() const override { return pipelining_; }
  bool QuitOnWire() const override { return quitOnWire_; }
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
  void StartOAuthLogin();
  void TokenArrived(bool ok, const std::string& token);
  void OAuthChallenge(const std::string& reply);
  void OAuthRefused(const std::string& reply);
  void SendMailFrom();
  void SendMailFrom(const std::string&) { SendMailFrom(); }
  void SendEnvelope();
  void EnvelopeReply(const std::string& reply);
  void NextRecipient(const std::string& reply);
  void SendMail(const std::string& reply);
  void Delivered(const std::string& reply);
  void RsetAccepted(const std::string& reply);

  // The mail text of the run's kind.
  const std::string& MailText() const;
  // The sender: "Mail From", else the FTP account.
  std::string Sender() const;

  State state_ = State::Idle;
  int security_ = 0;         // "Mail Security" of this session: 0 none, 1 STARTTLS, 2 TLS from the start
  int authMode_ = 0;         // "Mail Auth" of this session: 0 none, 1 password, 2 OAuth 2.0
  int itemIndex_ = 0;
  std::string mailTo_;
  std::string capabilities_; // the last EHLO reply
  TemplateFile text_;        // the mail text, read at the start
  std::unique_ptr<platform::SaslClient> login_;
  std::unique_ptr<AccessTokenSource> token_;
  std::string oauthMechanism_;      // OAUTHBEARER or XOAUTH2
  std::string oauthPending_;        // a response too long for the AUTH line, sent after the server's "334"
  bool oauthErrorReported_ = false; // the server's error report was answered
  bool pipelining_ = false;         // the envelope and the mail go out pipelined
  bool quitOnWire_ = false;         // "quit" followed the mail in its write
  int envelopeLeft_ = 0;            // replies of the pipelined envelope still awaited
  static const StepRow<SmtpSession, State> kSteps[];
};
