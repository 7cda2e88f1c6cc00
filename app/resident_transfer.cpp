#include "app/resident_transfer.h"

#include "notify/run/transfer_run.h"
#include "platform/shutdown.h"
#include "platform/types.h"
#include "ui/main_dlg.h"

namespace {

constexpr UINT WM_REQUEST_START = WM_USER + 1;  // wParam: the kind
constexpr UINT WM_REQUEST_ENDED = WM_USER + 2;

}  // namespace

ResidentTransfer::~ResidentTransfer() {
  if (listener_ != nullptr) Finish();
}

void ResidentTransfer::OnRequest(const std::string& request, std::shared_ptr<platform::InstanceReply> reply) {
  int kind = 0;
  if (request == "transfer start") kind = 1;
  if (request == "transfer end") kind = 2;
  if (kind == 0) return reply->End(EXIT_USAGE);
  if (dlg_.Run().TransferBusy() || listener_ != nullptr) return reply->End(EXIT_BUSY);
  reply_ = std::move(reply);
  listener_ = std::make_unique<ConsoleHost>([reply = reply_](const std::string& line) { reply->Line(line); });
  // Posted, so that the run's end is answered after the run's last call returned
  // (an end notification's hang-up and shut-down follow its result).
  listener_->onEnded = [this] { PostMessage(WM_REQUEST_ENDED, 0, 0); };
  dlg_.SetRunListener(listener_.get());
  platform::ForbidPowerOff(true);
  // The run starts from the message loop, not inside the socket's reading.
  PostMessage(WM_REQUEST_START, static_cast<WPARAM>(kind), 0);
}

LRESULT ResidentTransfer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_REQUEST_START && listener_ != nullptr) {
    if (dlg_.Run().TransferBusy()) {
      // A run began (the scheduler) between the request and now.
      reply_->End(EXIT_BUSY);
      Finish();
    } else {
      dlg_.StartRun(wParam == 1 ? 1 : 2);
    }
  } else if (message == WM_REQUEST_ENDED && listener_ != nullptr) {
    reply_->End(listener_->Exit());
    Finish();
  }
  return Window::WindowProc(message, wParam, lParam);
}

void ResidentTransfer::Finish() {
  dlg_.SetRunListener(nullptr);
  platform::ForbidPowerOff(false);
  if (reply_ != nullptr) reply_->End(EXIT_NO_ANSWER);  // no-op after a real end
  reply_.reset();
  listener_.reset();
}
