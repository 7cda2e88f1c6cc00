// The FTP upload session: login, directory, type, then per template file
// "port", "stor" and the upload on the data connection, then "quit". Each
// complete reply is logged and handled by the row of the state table for the
// current state and the reply's class; a class that no row of the state
// accepts fails the session ("quit", RESULT_FTP_FAILED).
//
// With "Passive" set the data connection goes from us to the server ("EPSV",
// else "PASV"); with "FTP Security" the control connection is secured ("AUTH
// TLS", or TLS from the first byte) before the login, and the data connections
// too ("PBSZ 0", "PROT P" after the login), each resuming the control
// connection's TLS session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "notify/session/server_session.h"

class FtpSession : public ServerSession {
 public:
  // The reply that the session waits for.
  enum class State {
    Idle,
    Greeting,   // the connection's greeting (after the handshake, with TLS from the first byte)
    AuthTls,    // "AUTH TLS"
    Handshake,  // the TLS handshake after "AUTH TLS" (no reply: its end)
    User,       // "user"
    Pass,       // "pass"
    Pbsz,       // "PBSZ 0"
    Prot,       // "PROT P"
    Cwd,        // "cwd"
    Type,       // "type a"
    Epsv,       // "EPSV" of the current file
    Pasv,       // "PASV" of the current file, after EPSV was refused
    Port,       // "port" (or "EPRT") of the current file
    Stor,      // "stor" of the current file
    FileDone,  // the end of the current file's transfer
    Quit,      // "quit": any reply ends the session
  };

  FtpSession(StepOwner& owner, TransferHost& host, const MainSettings& settings);

  State state() const { return state_; }
  // The template file being sent, from 0 (g_nItemIndex).
  int ItemIndex() const { return itemIndex_; }

 private:
  bool Wanted() const override;
  Server Begin() override;
  std::string ModeLine() const override;
  void OnConnect() override;
  bool AwaitsHandshakeReply() const override { return state_ == State::AuthTls; }
  bool Step(const std::string& reply) override;
  void Secured(bool afterCommand) override;
  void QuitSent() override { state_ = State::Quit; }
  void ResetState() override;

  void Greeted(const std::string& reply);
  void BeginTls(const std::string& reply);
  void AuthTlsRefused(const std::string& reply);
  void SecureConnection();
  void SendUser(const std::string& reply);
  void SendPass(const std::string& reply);
  void LoggedIn(const std::string& reply);
  void SendProt(const std::string& reply);
  void SendCwd(const std::string& reply);
  void SendType(const std::string& reply);
  void NextFile(const std::string& reply);
  bool ReadPage(const std::string& name);
  void EpsvAccepted(const std::string& reply);
  void EpsvRefused(const std::string& reply);
  void PasvAccepted(const std::string& reply);
  void OpenDataConnection(std::optional<std::uint16_t> namedPort, const char* command);
  void SendStor(const std::string& reply);
  void SendStor();
  void Upload(const std::string& reply);
  bool SecureDataConnection();
  // The template list of the run's kind, and its entry k + 1 (from 0).
  const std::string& HtmlList() const;
  std::string ListEntry(int k) const;

  State state_ = State::Idle;
  unsigned generation_ = 0;  // counts resets: a step that waited sees whether it still runs
  int itemIndex_ = 0;
  std::string page_;         // the current file, expanded
  int passive_ = 0;          // "Passive" of this session
  int security_ = 0;         // "FTP Security" of this session: 0 none, 1 AUTH TLS, 2 TLS from the first byte
  static const StepRow<FtpSession, State> kSteps[];
};
