// The one line-protocol layer under the FTP and mail sessions: what arrives on
// the control connection is gathered into g_strReply, assembled into complete
// (multi-line) replies, and each complete reply is handed to the running
// session, in order.
//
// While a blocking socket call waits (the FTP data-port accept or the upload),
// replies are held and handed over after that call has returned, so that a
// session never sees a reply inside the step that is still waiting. A reply is
// also handed over only after everything sent before it has gone out (the mail
// block may still be on its way); FD_WRITE brings the hand-over back then.
#pragma once

#include <string>
#include <string_view>

class CNetConn;

// The text received on the control connection since the last complete reply.
extern std::string g_strReply;

// Whether text holds a complete reply. The last line is the last non-empty LF
// field before the first empty one. The reply is complete when that line is not
// a continuation line (its fourth character is not "-") and the text ends with
// LF. Two replies that arrive together are thus one complete reply.
bool IsReplyComplete(std::string_view text);

// The session that the replies go to.
class ReplySink {
 public:
  virtual ~ReplySink() = default;
  // Whether a session owns the connection; without one nothing is read.
  virtual bool WantsReplies() const = 0;
  // One complete reply.
  virtual void OnReply(const std::string& reply) = 0;
};

class ReplyPipeline {
 public:
  ReplyPipeline(CNetConn& conn, ReplySink& sink) : conn_(conn), sink_(sink) {}

  // A WM_SOCKET_EVENT of the control connection: FD_READ reads and hands over,
  // FD_WRITE (a tail of a send has gone out) hands over what was held.
  void OnSocketEvent(long event);
  // Hands every complete reply gathered so far to the sink, unless a blocking
  // call waits or a send is unfinished.
  void HandOver();
  // Drops what has been gathered (a cancelled run).
  void Clear();

 private:
  void Read();

  CNetConn& conn_;
  ReplySink& sink_;
};
