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

#include "notify/server_session.h"

extern int g_bFtpActive;             // the FTP session owns the server connection
extern int g_nFtpStep;               // complete replies received; STEP_QUIT once "quit" is sent
extern std::uint32_t g_hLookupFtp;   // the pending lookup of the FTP server

// The step counter's value from "quit" on: the next reply ends the session.
constexpr int STEP_QUIT = 10000;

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

  FtpSession(TransferRun& run, TransferHost& host, MainSettings& settings);

  void Start();
  // WM_HOST_RESOLVED for g_hLookupFtp.
  void OnResolved();
  // One complete reply; g_nFtpStep has counted it.
  void Step(const std::string& reply);
  // The TLS handshake on the control connection has ended (error 0: secured).
  void OnTlsEnded(int error);
  // The run's cancel: the sockets closed and the session idle.
  void Cancel();
  // The session's state back to idle; its sockets are the caller's.
  void Reset();

  State state() const { return state_; }
  bool Quitting() const override { return state_ == State::Quit; }

 private:
  void Greeted(const std::string& reply);
  void BeginTls(const std::string& reply);
  void AuthTlsRefused(const std::string& reply);
  void SecureConnection();
  void OnConnect() override;
  void SendUser(const std::string& reply);
  void LoggedInWithoutPassword(const std::string& reply);
  void SendPass(const std::string& reply);
  void LoggedIn(const std::string& reply);
  void SendProt(const std::string& reply);
  void SendCwd(const std::string& reply);
  void SendType(const std::string& reply);
  void NextFile(const std::string& reply);
  void EpsvAccepted(const std::string& reply);
  void EpsvRefused(const std::string& reply);
  void PasvAccepted(const std::string& reply);
  void OpenDataConnection(std::optional<std::uint16_t> namedPort, const char* command);
  void SendStor(const std::string& reply);
  void SendStor();
  void Upload(const std::string& reply);
  bool SecureDataConnection();
  void End(const std::string& reply);
  void EndSession() override { End(std::string()); }
  void Fail();
  void SendQuit();
  // Entry k + 1 (from 0) of the run's template list.
  std::string ListEntry(int k) const;

  State state_ = State::Idle;
  unsigned generation_ = 0;  // counts resets: a step that waited sees whether it still runs
  int passive_ = 0;          // "Passive" of this session
  int security_ = 0;         // "FTP Security" of this session: 0 none, 1 AUTH TLS, 2 TLS from the first byte
  bool tlsActive_ = false;   // the control connection is secured
  static const StepRow<FtpSession, State> kSteps[];
};
