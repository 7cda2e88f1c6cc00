// The window that receives the server connection's messages for a list of
// publishing steps, and the list as the reply pipeline's sink: a lookup's
// completion is offered to each step, the replies go to the step that holds
// the connection. The newest of these windows receives the connection's
// messages; when it goes, the newest of those still there does again (a test
// run beside the window's run).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/reply_pipeline.h"
#include "notify/run/publish_step.h"
#include "platform/window.h"

class TransferHost;

class StepMessages : public platform::Window, public ReplySink {
 public:
  // steps may be filled after this is made; it is read at each message.
  StepMessages(TransferHost& host, const std::vector<std::unique_ptr<PublishStep>>& steps);
  ~StepMessages() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The step that is active, or nullptr.
  PublishStep* ActiveStep() const;

  bool WantsReplies() const override { return Sink() != nullptr; }
  void OnReply(const std::string& reply) override;
  void OnConnectionLost(ConnectionLoss why) override;
  void OnTlsEnded(int error) override;
  bool HandshakeFollows() const override;
  void OnBytesAfterReply(const std::string& reply) override;
  bool SplitsReplies() const override;

  ReplyPipeline pipeline;

 private:
  ReplySink* Sink() const;
  static std::vector<StepMessages*>& Owners();

  TransferHost& host_;
  const std::vector<std::unique_ptr<PublishStep>>& steps_;
};
