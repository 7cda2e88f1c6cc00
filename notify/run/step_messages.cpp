#include "notify/run/step_messages.h"

#include <algorithm>

#include "net/net_conn.h"
#include "net/net_messages.h"
#include "notify/transfer_host.h"
#include "platform/sockets.h"

StepMessages::StepMessages(TransferHost& host, const std::vector<std::unique_ptr<PublishStep>>& steps)
    : pipeline(g_ServerConn, *this), host_(host), steps_(steps) {
  Owners().push_back(this);
  g_ServerConn.m_hWndOwner = this;
}

StepMessages::~StepMessages() {
  platform::CancelSocketsFor(this);
  platform::CancelLookupsFor(this);
  std::vector<StepMessages*>& owners = Owners();
  owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
  if (g_ServerConn.m_hWndOwner == this) g_ServerConn.m_hWndOwner = owners.empty() ? nullptr : owners.back();
}

LRESULT StepMessages::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOST_RESOLVED) {
    const auto handle = static_cast<std::uint32_t>(wParam);
    for (const std::unique_ptr<PublishStep>& step : steps_) {
      if (step->OnHostResolved(handle)) break;
    }
  } else if (message == WM_SOCKET_EVENT) {
    const auto l = static_cast<WPARAM>(lParam);
    host_.HandlingReplies(true);
    pipeline.OnSocketEvent(wParam, LOWORD(l), static_cast<int>(HIWORD(l)));
    host_.HandlingReplies(false);
  }
  return Window::WindowProc(message, wParam, lParam);
}

PublishStep* StepMessages::ActiveStep() const {
  for (const std::unique_ptr<PublishStep>& step : steps_) {
    if (step->Active()) return step.get();
  }
  return nullptr;
}

ReplySink* StepMessages::Sink() const {
  PublishStep* step = ActiveStep();
  return step != nullptr ? step->Replies() : nullptr;
}

void StepMessages::OnReply(const std::string& reply) {
  if (ReplySink* sink = Sink()) sink->OnReply(reply);
}

void StepMessages::OnConnectionLost(ConnectionLoss why) {
  if (ReplySink* sink = Sink()) sink->OnConnectionLost(why);
}

void StepMessages::OnTlsEnded(int error) {
  if (ReplySink* sink = Sink()) sink->OnTlsEnded(error);
}

bool StepMessages::HandshakeFollows() const {
  ReplySink* sink = Sink();
  return sink != nullptr && sink->HandshakeFollows();
}

void StepMessages::OnBytesAfterReply(const std::string& reply) {
  if (ReplySink* sink = Sink()) sink->OnBytesAfterReply(reply);
}

bool StepMessages::SplitsReplies() const {
  ReplySink* sink = Sink();
  return sink != nullptr && sink->SplitsReplies();
}

std::vector<StepMessages*>& StepMessages::Owners() {
  static std::vector<StepMessages*> owners;
  return owners;
}
