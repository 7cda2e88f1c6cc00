// What the FTP and the mail session share: the lifecycle of a session on the
// server connection, written once. Its start with the server's lookup or, for
// a dotted address, the connection at once; the connection to the address
// that a lookup found (and the next one when it does not come up); each
// complete reply into the log and to the session's state table; TLS on the
// control connection; the failure with "quit", the abort without it, the
// cancel; and the end, always in one order: the connection closed, the
// session idle, the time-out stopped, the run told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/reply_pipeline.h"
#include "notify/run/publish_step.h"

class TransferHost;
struct MainSettings;

// How long a session waits for the reply to "quit" before it ends anyway.
constexpr unsigned kQuitWaitMs = 5000;

// The log line that tells why a connection was lost.
const char* ConnectionLossLine(ConnectionLoss why);

// A socket error (WSA code) as words: "connection refused", "timed out", ...
std::string SocketErrorText(int error);

// The most of one reply that goes into the log.
constexpr std::size_t kLogReplyLimit = 4096;

// The accepted class of a row that takes a reply of any class.
constexpr int kAnyClass = -1;

// One command of a session's state table: the state whose reply it handles,
// the reply class it accepts, and what it does then.
template <typename Session, typename State>
struct StepRow {
  State state;
  int acceptedClass;
  void (Session::*action)(const std::string& reply);

  bool Accepts(State current, int replyClass) const {
    return state == current && (acceptedClass == replyClass || acceptedClass == kAnyClass);
  }
};

class ServerSession : public PublishStep, public ReplySink {
 public:
  // What tells one session from the other.
  struct Traits {
    int failureFlag;             // the result bit of a refusal (RESULT_FTP_FAILED, RESULT_MAIL_FAILED)
    int notFoundFlag;            // the result bit of a server not found
    const char* startLine;       // the log line of each connection's start
    const char* notFoundLine;    // the log lines of a server not found
    const char* cancelLine;      // the log line of the run's cancel
    const char* connectingWord;  // the status word at the start (UTF-8)
    int closeMode;               // CNetConn::Close's argument: 1 closes the data connection too
  };

  ServerSession(StepOwner& owner, TransferHost& host, const MainSettings& settings, const Traits& traits)
      : owner_(owner), host_(host), settings_(settings), traits_(traits) {}

  // PublishStep
  bool Start() final;
  void Cancel() final;
  void Reset() final;
  bool Active() const final { return active_; }
  int Outcome() const final { return outcome_; }
  const char* CancelLine() const final { return traits_.cancelLine; }
  bool OnHostResolved(std::uint32_t handle) final;
  bool OnTimeout() final;
  ReplySink* Replies() final { return this; }

  // ReplySink: the replies while the session holds the connection.
  bool WantsReplies() const final { return active_; }
  void OnReply(const std::string& reply) final;
  // The connection is gone: before "quit" the session fails at once with a
  // log line that says why; after it, that is the normal end.
  void OnConnectionLost(ConnectionLoss why) final;
  // The TLS handshake on the control connection has ended (error 0: secured).
  void OnTlsEnded(int error) final;
  bool HandshakeFollows() const final { return active_ && AwaitsHandshakeReply(); }
  // Bytes after the reply that precedes the handshake: the session fails at
  // once, sending nothing more in clear.
  void OnBytesAfterReply(const std::string& reply) final;

  // Whether "quit" has been sent.
  bool Quitting() const { return quitting_; }
  // The pending lookup of the server (g_hLookupFtp, g_hLookupSmtp); 0 when none.
  std::uint32_t Lookup() const { return lookup_; }

 protected:
  // Whether the settings ask for the session in this run.
  virtual bool Wanted() const = 0;
  // The server to open ("host" or "host:port") and the port without one.
  struct Server {
    std::string setting;
    int defaultPort;
  };
  // The session's options read for this session and its state set to wait for
  // the greeting; nothing is shown or sent yet.
  virtual Server Begin() = 0;
  // Before anything is shown or opened: false when the session has nothing it
  // could send (its text cannot be read). It has told why; it fails at once.
  virtual bool Prepare() { return true; }
  // A line that the log shows after the status word at the start, or none.
  virtual std::string ModeLine() const { return {}; }
  // After each connect: a session that secures its connection from the start
  // begins its handshake here.
  virtual void OnConnect() {}
  // Whether the reply awaited is the one to the command that a TLS handshake
  // follows (STARTTLS, AUTH TLS).
  virtual bool AwaitsHandshakeReply() const { return false; }
  // One complete reply (in the log already) in the session's current state;
  // false when no row of its table takes it, which fails the session.
  virtual bool Step(const std::string& reply) = 0;
  // The control connection is secured; afterCommand when the handshake
  // followed a command (STARTTLS, AUTH TLS) rather than the connect.
  virtual void Secured(bool afterCommand) = 0;
  // "quit" is being sent: the session's state says so.
  virtual void QuitSent() = 0;
  // The session's own state back to idle.
  virtual void ResetState() = 0;

  // The failure bit, then "quit".
  void Fail();
  // Sends "quit"; its reply is waited for only a short while: what was sent
  // has been delivered, and a server that hangs up instead is no failure.
  void SendQuit();
  // Fails at once with the line in the log, without "quit": the connection
  // cannot carry another command.
  void Abort(const std::string& line);
  // The session's end: its connection closed, it idle, the time-out stopped,
  // the run told.
  void End();
  // Starts TLS on the control connection, verified against the server's name
  // or the pinned fingerprint; when it cannot start, the session fails at once.
  void StartControlTls(const std::string& pinnedSha256, bool afterCommand);
  bool TlsActive() const { return tlsActive_; }
  // The server's name as the setting gives it (for TLS: the name to verify).
  const std::string& ServerHost() const { return serverHost_; }
  // The run's kind, address and IPv6 address that this session publishes.
  const RunValues& Values() const { return owner_.Values(); }
  // One reply to the action of the first row of rows that accepts it in
  // state current; false when no row does.
  template <typename Session, typename State, std::size_t N>
  static bool Dispatch(Session& session, const StepRow<Session, State> (&rows)[N], State current,
                       const std::string& reply) {
    const int replyClass = ReplyClass(reply);
    for (const StepRow<Session, State>& row : rows) {
      if (!row.Accepts(current, replyClass)) continue;
      (session.*row.action)(reply);
      return true;
    }
    return false;
  }

  StepOwner& owner_;
  TransferHost& host_;
  const MainSettings& settings_;

 private:
  // Idle, with what the session gathered kept in outcome_.
  void Idle();
  // Looks up the server setting, or connects at once when it is a dotted address.
  void Open(const Server& server);
  // A lookup's completion: connects to the first address found; false when
  // none was. A connection that does not come up goes on to the next address
  // (the resolver's order) within the session's time-out.
  bool ConnectToResolved();
  // After a connection that never came up: the next address of the lookup;
  // false when there is none (or the setting was an address).
  bool ConnectToNextAddress();
  // The reply into the log: at most kLogReplyLimit bytes of it, with a line
  // that says how much was left out.
  void LogReply(const std::string& reply);
  static int ReplyClass(const std::string& reply);

  enum class Handshake { None, AfterConnect, AfterCommand };

  const Traits& traits_;
  bool active_ = false;
  bool quitting_ = false;
  bool tlsActive_ = false;  // the control connection is secured
  Handshake handshake_ = Handshake::None;
  int outcome_ = 0;
  std::uint32_t lookup_ = 0;
  int port_ = 0;           // the server's port: the setting's, else the session's default
  int addressIndex_ = -1;  // the lookup's address being tried; -1 without a lookup
  std::string serverHost_;
};
