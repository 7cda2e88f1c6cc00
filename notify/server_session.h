// What the FTP and the mail session share: the server connection, the start
// with the server's lookup or, for a dotted address, the connection at once,
// and the connection to the address that a lookup found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TransferHost;
class TransferRun;
struct MainSettings;

// How long a session waits for the reply to "quit" before it ends anyway.
constexpr unsigned kQuitWaitMs = 5000;

// The log line that tells why a connection was lost.
enum class ConnectionLoss;
const char* ConnectionLossLine(ConnectionLoss why);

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

class ServerSession {
 public:
  // failureFlag: the result bit of a refusal (RESULT_FTP_FAILED, RESULT_MAIL_FAILED);
  // lookup: the session's pending lookup (g_hLookupFtp, g_hLookupSmtp);
  // startLine: the log line of each connection's start.
  ServerSession(TransferRun& run, TransferHost& host, MainSettings& settings, int failureFlag,
                std::uint32_t& lookup, const char* startLine)
      : run_(run), host_(host), settings_(settings), failureFlag_(failureFlag), lookup_(lookup),
        startLine_(startLine) {}
  virtual ~ServerSession() = default;

  // The connection is gone: before "quit" the session fails at once with a
  // log line that says why; after it, that is the normal end.
  void OnConnectionLost(ConnectionLoss why);
  // "quit" was not answered within kQuitWaitMs: the normal end.
  void EndAfterQuit() { EndSession(); }
  // Whether "quit" has been sent.
  virtual bool Quitting() const = 0;

 protected:
  // The session's end: its connection closed, its state idle, the run told.
  virtual void EndSession() = 0;
  // Fails at once with the line in the log, without "quit": the connection
  // cannot carry another command.
  void Abort(const std::string& line);
  // Sends "quit"; its reply is waited for only a short while: what was sent
  // has been delivered, and a server that hangs up instead is no failure.
  void SendQuitCommand();
  // Looks up the server setting ("host" or "host:port"), or connects at once
  // when it is a dotted address.
  void Open(const std::string& setting, int defaultPort);
  // A lookup's completion: connects to the first address found; false when
  // none was. A connection that does not come up goes on to the next address
  // (the resolver's order) within the session's time-out.
  bool ConnectToResolved();
  // Cancels the lookup still pending: it would write its result into the
  // connection's buffer, which the next session's lookup reads.
  void CancelLookup();
  // After each connect: a session that secures its connection from the start
  // begins its handshake here.
  virtual void OnConnect() {}
  // Starts TLS on the control connection, verified against the server's name
  // or the pinned fingerprint; when it cannot start, the session fails at once.
  void StartControlTls(const std::string& pinnedSha256);
  // The end of that handshake: true when secured; otherwise the session has
  // failed with the reason in the log.
  bool ControlTlsSecured(int error);
  // The server's name as the setting gives it (for TLS: the name to verify).
  const std::string& ServerHost() const { return serverHost_; }
  // One complete reply: into the log, then the action of the first row of
  // rows that accepts it in state current; false when no row does.
  template <typename Session, typename State, std::size_t N>
  bool Dispatch(Session& session, const StepRow<Session, State> (&rows)[N], State current,
                const std::string& reply) {
    LogReply(reply);
    const int replyClass = ReplyClass(reply);
    for (const StepRow<Session, State>& row : rows) {
      if (!row.Accepts(current, replyClass)) continue;
      (session.*row.action)(reply);
      return true;
    }
    return false;
  }

  TransferRun& run_;
  TransferHost& host_;
  MainSettings& settings_;
  const int failureFlag_;

 private:
  // The reply into the log: at most kLogReplyLimit bytes of it, with a line
  // that says how much was left out.
  void LogReply(const std::string& reply);
  static int ReplyClass(const std::string& reply);
  // After a connection that never came up: the next address of the lookup;
  // false when there is none (or the setting was an address).
  bool ConnectToNextAddress();

  std::uint32_t& lookup_;
  const char* const startLine_;
  int port_ = 0;  // the server's port: the setting's, else the session's default
  int addressIndex_ = -1;  // the lookup's address being tried; -1 without a lookup
  std::string serverHost_;
};
