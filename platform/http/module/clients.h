// The HTTP module's two clients on libcurl, which its table hands out
// (platform/http/http_module.h says what each does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/http.h"
#include "platform/http_text.h"

namespace platform::http::curl {

// The requests of platform/http.h: started and ended on the GUI thread, their
// transfers run on the module's worker thread.
std::uint32_t Send(const Request& request, const std::string& pin, std::function<void(std::uint32_t)> onEnd);
std::optional<Response> TakeResponse(std::uint32_t handle);
void Cancel(std::uint32_t handle);

// HttpGetText, on the calling worker thread.
HttpText GetText(const std::string& url, int timeoutMs, std::size_t maxBytes, const std::string& pin);

}  // namespace platform::http::curl
