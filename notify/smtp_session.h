// The mail session: "helo", "mail from:", one "rcpt to:" per line of
// "MAIL.LST", "data", the mail, then "quit". Each complete reply is logged and
// handled by the row of the state table for the current state and the reply's
// class; a class that no row of the state accepts fails the session ("quit",
// RESULT_MAIL_FAILED).
#pragma once

#include <cstdint>
#include <string>

#include "notify/server_session.h"

extern int g_bSmtpActive;            // the mail session owns the server connection
extern int g_nSmtpStep;              // complete replies received; STEP_QUIT once "quit" is sent
extern std::string g_strMailTo;      // the recipients named so far, each followed by ","
extern std::uint32_t g_hLookupSmtp;  // the pending lookup of the SMTP server

class SmtpSession : public ServerSession {
 public:
  // The reply that the session waits for.
  enum class State {
    Idle,
    Greeting,   // the connection's greeting
    Helo,       // "helo"
    Recipient,  // "mail from:", or the "rcpt to:" of the last recipient named
    Data,       // "data"
    MailDone,   // the end of the mail data
    Quit,       // "quit": any reply ends the session
  };

  SmtpSession(TransferRun& run, TransferHost& host, MainSettings& settings);

  void Start();
  // WM_HOST_RESOLVED for g_hLookupSmtp.
  void OnResolved();
  // One complete reply; g_nSmtpStep has counted it.
  void Step(const std::string& reply);
  // The run's cancel: the connection closed and the session idle.
  void Cancel();
  // The session's state back to idle; its connection is the caller's.
  void Reset();

  State state() const { return state_; }
  bool Quitting() const override { return state_ == State::Quit; }

 private:
  void SendHelo(const std::string& reply);
  void SendMailFrom(const std::string& reply);
  void NextRecipient(const std::string& reply);
  void SendMail(const std::string& reply);
  void Delivered(const std::string& reply);
  void End(const std::string& reply);
  void EndSession() override { End(std::string()); }
  void Fail();
  void SendQuit();

  State state_ = State::Idle;
  static const StepRow<SmtpSession, State> kSteps[];
};
