#include "net/reply_pipeline.h"

#include <cstring>

#include "net/net_conn.h"
#include "platform/sockets.h"
#include "platform/tls.h"

void ReplyAssembler::Append(std::string_view bytes) {
  if (scanned_ > text_.size()) Clear();  // the text was emptied behind its back
  text_.append(bytes);
}

void ReplyAssembler::Scan() {
  if (scanned_ > text_.size() || searchFrom_ > text_.size()) {
    scanned_ = searchFrom_ = 0;
    inMultiLine_ = false;
  }
  for (;;) {
    const std::size_t lf = text_.find('\n', searchFrom_);
    if (lf == std::string::npos) {
      searchFrom_ = text_.size();
      return;
    }
    std::string_view line(text_.data() + scanned_, lf - scanned_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ScanLine(line);
    scanned_ = searchFrom_ = lf + 1;
  }
}

void ReplyAssembler::ScanLine(std::string_view line) {
  if (inMultiLine_) {
    // The last line: the code, then a blank (or nothing more).
    if (line.size() >= 3 && std::memcmp(line.data(), code_, 3) == 0 && (line.size() == 3 || line[3] == ' ')) {
      inMultiLine_ = false;
    }
    return;
  }
  if (line.size() >= 4 && line[3] == '-') {
    inMultiLine_ = true;
    std::memcpy(code_, line.data(), 3);
  }
}

bool ReplyAssembler::Complete() {
  Scan();
  return !text_.empty() && !inMultiLine_ && scanned_ == text_.size();
}

std::string ReplyAssembler::Take() {
  std::string text = std::move(text_);
  Clear();
  return text;
}

void ReplyAssembler::Clear() {
  text_.clear();
  scanned_ = searchFrom_ = 0;
  inMultiLine_ = false;
}

std::size_t FirstReplyLength(std::string_view text) {
  bool multiLine = false;
  char code[3] = {};
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) return 0;
    std::string_view line = text.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (start == 0) {
      if (line.size() < 4 || line[3] != '-') return lf + 1;
      multiLine = true;
      std::memcpy(code, line.data(), 3);
    } else if (multiLine && line.size() >= 3 && std::memcmp(line.data(), code, 3) == 0 &&
               (line.size() == 3 || line[3] == ' ')) {
      return lf + 1;
    }
    start = lf + 1;
  }
  return 0;
}

bool IsReplyComplete(std::string_view text) {
  std::string copy(text);
  return ReplyAssembler(copy).Complete();
}

void ReplyPipeline::OnSocketEvent(std::uintptr_t socket, long event, int error) {
  if (socket != conn_.m_sockCtrl) return;
  if (event == platform::kFdRead) {
    Read();
  } else if (event == platform::kFdWrite) {
    HandOver();
  } else if (event == platform::kFdTls) {
    if (sink_.WantsReplies()) sink_.OnTlsEnded(error);
  } else if (event == platform::kFdConnect) {
    if (error == 0) {
      upSocket_ = socket;
    } else if (sink_.WantsReplies()) {
      conn_.m_nLastError = error;  // why: the log names it
      Lose(ConnectionLoss::ConnectFailed);
    }
  }
}

void ReplyPipeline::Read() {
  if (!sink_.WantsReplies()) return;  // the data stays unread
  bool closed = false;
  const std::string bytes = conn_.Receive(conn_.m_sockCtrl, &closed);
  if (!bytes.empty()) upSocket_ = conn_.m_sockCtrl;
  replies_.Append(bytes);
  if (closed) {
    if (upSocket_ != conn_.m_sockCtrl) {
      Lose(ConnectionLoss::ConnectFailed);
    } else {
      Lose(conn_.m_nLastError == 0 ? ConnectionLoss::Closed : ConnectionLoss::Reset);
    }
    return;
  }
  if (!replies_.Complete() && reply_.size() > kReplyLimit) {
    replies_.Clear();
    Lose(ConnectionLoss::ReplyTooLong);
    return;
  }
  // A reply other than a preliminary one during a wait means that the server
  // will not take part in the wait any more, which then ends.
  if (platform::WSAIsBlocking() && replies_.Complete() && CNetConn::GetReplyCode(reply_) != 1) {
    platform::WSACancelBlockingCall();
  }
  HandOver();
}

// The loss is reported after the replies that came before it; a wait in
// progress ends, since no reply can come to end it otherwise.
void ReplyPipeline::Lose(ConnectionLoss why) {
  lost_ = true;
  loss_ = why;
  lostSocket_ = conn_.m_sockCtrl;
  if (platform::WSAIsBlocking()) platform::WSACancelBlockingCall();
  HandOver();
}

void ReplyPipeline::HandOver() {
  // The step that waits hands over what was held once its call has returned:
  // it runs inside the loop below.
  if (platform::WSAIsBlocking()) return;
  if (platform::HasUnsentData(conn_.m_sockCtrl) && !lost_) return;
  while (sink_.WantsReplies()) {
    if (sink_.HandshakeFollows()) {
      // The reply before a handshake goes over on its own, as soon as it is
      // whole; anything after it ends the session.
      const std::size_t length = FirstReplyLength(reply_);
      if (length == 0) break;
      if (length < reply_.size()) {
        const std::string reply = reply_.substr(0, length);
        replies_.Clear();
        sink_.OnBytesAfterReply(reply);
        continue;
      }
    } else if (!replies_.Complete()) {
      break;
    }
    // Taken out before the step runs: what arrives during the step is the next reply.
    sink_.OnReply(replies_.Take());
  }
  if (lost_) {
    lost_ = false;
    replies_.Clear();
    if (sink_.WantsReplies() && lostSocket_ == conn_.m_sockCtrl) sink_.OnConnectionLost(loss_);
  }
}

void ReplyPipeline::Clear() {
  replies_.Clear();
  lost_ = false;
}
