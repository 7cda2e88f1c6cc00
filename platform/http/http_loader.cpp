// platform/http.h and platform/http_text.h: the requests go to the HTTP module
// (libcurl), loaded with the first one. Without the module every request
// fails with kModuleMissing, its end posted as any other's.
#include <set>
#include <utility>

#include "platform/http.h"
#include "platform/http/http_module.h"
#include "platform/http_text.h"
#include "platform/system/module_loader.h"
#include "platform/tls/tls_channel.h"
#include "platform/tls_trust.h"
#include "platform/window.h"

namespace platform {
namespace http {

const HttpModule* TheHttpModule() {
  const HttpModule* module = modules::Load<HttpModule>("http");
  if (module != nullptr) module->setExtraCaFilesSource(&tls::ExtraCaFiles);
  return module;
}

namespace {

// The requests that ended at once for want of the module, not yet taken (GUI
// thread only).
struct Unavailable {
  std::set<std::uint32_t> ended;
  std::uint32_t lastHandle = 0;
};

Unavailable& TheUnavailable() {
  static auto* unavailable = new Unavailable;
  return *unavailable;
}

}  // namespace

std::uint32_t Send(const Request& request, Window* owner, UINT message) {
  // The module tells of the end on the GUI thread; the owner hears of it in
  // the order of its other messages.
  std::function<void(std::uint32_t)> onEnd;
  if (owner != nullptr) onEnd = [owner, message](std::uint32_t handle) { owner->PostMessage(message, handle, 0); };
  if (const HttpModule* module = TheHttpModule()) {
    const std::string pin = request.pinnedSha256.empty() ? std::string() : tls::NormalizedPin(request.pinnedSha256);
    return module->send(request, pin, std::move(onEnd));
  }
  Unavailable& unavailable = TheUnavailable();
  std::uint32_t handle = ++unavailable.lastHandle;
  if (handle == 0) handle = ++unavailable.lastHandle;
  unavailable.ended.insert(handle);
  if (onEnd) onEnd(handle);
  return handle;
}

std::optional<Response> TakeResponse(std::uint32_t handle) {
  if (const HttpModule* module = TheHttpModule()) return module->takeResponse(handle);
  if (TheUnavailable().ended.erase(handle) == 0) return std::nullopt;
  Response response;
  response.error = kModuleMissing;
  return response;
}

void Cancel(std::uint32_t handle) {
  if (const HttpModule* module = TheHttpModule()) {
    module->cancel(handle);
  } else {
    TheUnavailable().ended.erase(handle);
  }
}

// The message of a request's end, to the receiver's own window.
constexpr UINT WM_HTTP_ENDED = 0x528;

class Receiver::Messages : public Window {
 public:
  explicit Messages(std::function<void(std::uint32_t)> done) : done_(std::move(done)) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HTTP_ENDED && done_) done_(static_cast<std::uint32_t>(wParam));
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(std::uint32_t)> done_;
};

Receiver::Receiver(std::function<void(std::uint32_t)> done) : messages_(std::make_unique<Messages>(std::move(done))) {}

Receiver::~Receiver() = default;

std::uint32_t Receiver::Send(const Request& request) { return http::Send(request, messages_.get(), WM_HTTP_ENDED); }

}  // namespace http

HttpText HttpGetText(const std::string& url, int timeoutMs, std::size_t maxBytes, const std::string& pinnedSha256) {
  if (const http::HttpModule* module = http::TheHttpModule()) {
    // A pin that is none (malformed) still refuses every certificate.
    const std::string normalized = pinnedSha256.empty() ? std::string() : tls::NormalizedPin(pinnedSha256);
    const std::string pin = !pinnedSha256.empty() && normalized.empty() ? std::string(http::kMalformedPin) : normalized;
    return module->getText(url, timeoutMs, maxBytes, pin);
  }
  HttpText result;
  result.error = http::kModuleMissing;
  return result;
}

}  // namespace platform
