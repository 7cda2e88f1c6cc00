#include "net/reply_pipeline.h"

#include "net/net_conn.h"
#include "platform/sockets.h"
#include "settings/text_fields.h"

std::string g_strReply;

bool IsReplyComplete(std::string_view text) {
  std::string last;
  for (int i = 1;; ++i) {
    std::string field = GetField(text, '\n', i);
    if (field.empty()) break;
    last = std::move(field);
  }
  if (last.size() >= 4 && last[3] == '-') return false;
  return !text.empty() && text.back() == '\n';
}

void ReplyPipeline::OnSocketEvent(long event) {
  if (event == platform::kFdRead) {
    Read();
  } else if (event == platform::kFdWrite) {
    HandOver();
  }
}

void ReplyPipeline::Read() {
  if (!sink_.WantsReplies()) return;  // the data stays unread
  g_strReply += conn_.Receive(conn_.m_sockCtrl);
  // A reply other than a preliminary one during a wait means that the server
  // will not take part in the wait any more, which then ends.
  if (platform::WSAIsBlocking() && IsReplyComplete(g_strReply) && CNetConn::GetReplyCode(g_strReply) != 1) {
    platform::WSACancelBlockingCall();
  }
  HandOver();
}

void ReplyPipeline::HandOver() {
  // The step that waits hands over what was held once its call has returned:
  // it runs inside the loop below.
  if (platform::WSAIsBlocking()) return;
  if (platform::HasUnsentData(conn_.m_sockCtrl)) return;
  while (sink_.WantsReplies() && IsReplyComplete(g_strReply)) {
    // Taken out before the step runs: what arrives during the step is the next reply.
    const std::string reply = std::move(g_strReply);
    g_strReply.clear();
    sink_.OnReply(reply);
  }
}

void ReplyPipeline::Clear() { g_strReply.clear(); }
