// The one line-protocol layer under the FTP and mail sessions: what arrives on
// the control connection is gathered into the pipeline's reply text, assembled into complete
// (multi-line) replies, and each complete reply is handed to the running
// session, in order.
//
// While a blocking socket call waits (the FTP data-port accept or the upload),
// replies are held and handed over after that call has returned, so that a
// session never sees a reply inside the step that is still waiting. A reply is
// also handed over only after everything sent before it has gone out (the mail
// block may still be on its way); FD_WRITE brings the hand-over back then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CNetConn;

// The most that one reply may hold; a server that sends more fails its session.
constexpr std::size_t kReplyLimit = 64 * 1024;

// Assembles replies from the bytes of a control connection, looking at each
// byte once however the bytes arrive. A reply is a line, or a multi-line reply:
// a first line whose fourth character is "-", up to the line that begins with
// the same three characters followed by a blank (its inner lines may begin with
// anything). The text is complete when it ends with a whole reply; two replies
// that arrive together are thus one complete text.
class ReplyAssembler {
 public:
  explicit ReplyAssembler(std::string& text) : text_(text) {}

  void Append(std::string_view bytes);
  // Whether the text holds whole replies only, and at least one.
  bool Complete();
  // The text, which is then empty.
  std::string Take();
  void Clear();

 private:
  void Scan();
  void ScanLine(std::string_view line);

  std::string& text_;
  std::size_t scanned_ = 0;     // the whole lines looked at
  std::size_t searchFrom_ = 0;  // where the next line end is looked for
  bool inMultiLine_ = false;
  char code_[3] = {};  // the open multi-line reply's code
};

// Whether text (as gathered from a control connection) is complete.
bool IsReplyComplete(std::string_view text);
// The length of the first whole reply at the start of text; 0 while it is not
// whole yet.
std::size_t FirstReplyLength(std::string_view text);

// Why a control connection can carry no more replies.
enum class ConnectionLoss {
  ConnectFailed,  // the connection never came up
  Closed,         // the server closed it
  Reset,          // it broke (reset, or another error)
  ReplyTooLong,   // the server sent more than kReplyLimit without ending its reply
};

// The session that the replies go to.
class ReplySink {
 public:
  virtual ~ReplySink() = default;
  // Whether a session owns the connection; without one nothing is read.
  virtual bool WantsReplies() const = 0;
  // One complete reply.
  virtual void OnReply(const std::string& reply) = 0;
  // The connection is gone (after the replies that came before it).
  virtual void OnConnectionLost(ConnectionLoss why) = 0;
  // The TLS handshake on the connection has ended (error 0: secured).
  virtual void OnTlsEnded(int error) = 0;
  // Whether the reply awaited is the last one before a TLS handshake (to
  // STARTTLS, AUTH TLS): nothing may follow it in clear, since whatever did
  // would be taken as the secured server's.
  virtual bool HandshakeFollows() const { return false; }
  // That reply came with more bytes after it (a whole line or part of one);
  // they are dropped.
  virtual void OnBytesAfterReply(const std::string& reply) { (void)reply; }
  // Whether replies that arrive together go over one by one (a pipelined
  // session counts them) rather than as one text.
  virtual bool SplitsReplies() const { return false; }
};

class ReplyPipeline {
 public:
  ReplyPipeline(CNetConn& conn, ReplySink& sink) : conn_(conn), sink_(sink), replies_(reply_) {}
  ReplyPipeline(const ReplyPipeline&) = delete;
  ReplyPipeline& operator=(const ReplyPipeline&) = delete;

  // The text received on the control connection since the last complete
  // reply was handed over (g_strReply).
  const std::string& PendingReply() const { return reply_; }

  // A WM_SOCKET_EVENT of the control connection: FD_READ reads and hands over,
  // FD_WRITE (a tail of a send has gone out) hands over what was held, a
  // failed FD_CONNECT loses the connection, and the end of a TLS handshake goes
  // to the sink.
  // Events of any other socket (one closed since, whose messages were still
  // queued) are ignored.
  void OnSocketEvent(std::uintptr_t socket, long event, int error);
  // Hands every complete reply gathered so far to the sink, then a loss of the
  // connection; nothing while a blocking call waits or a send is unfinished.
  void HandOver();
  // Drops what has been gathered (a cancelled run, a new connection).
  void Clear();

 private:
  void Read();
  void Lose(ConnectionLoss why);

  CNetConn& conn_;
  ReplySink& sink_;
  std::string reply_;
  ReplyAssembler replies_;
  // The connection known to have come up: its FD_CONNECT succeeded, or it
  // delivered bytes. A loss before that is a connection that never came up.
  std::uintptr_t upSocket_ = 0;
  bool lost_ = false;
  std::uintptr_t lostSocket_ = 0;  // the connection that was lost
  ConnectionLoss loss_ = ConnectionLoss::Closed;
};
