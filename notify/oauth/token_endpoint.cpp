#include "notify/oauth/token_endpoint.h"

#include <cstdlib>
#include <optional>

#include "notify/text/base64.h"
#include "notify/update/update_url.h"
#include "platform/http.h"
#include "platform/json_object.h"

namespace {

// A form's value (application/x-www-form-urlencoded): "+" is a blank.
std::string FormDecode(std::string_view text) {
  std::string plus(text);
  for (char& c : plus) {
    if (c == '+') c = ' ';
  }
  return PercentDecode(plus);
}

long long Number(const std::map<std::string, std::string>& members, const char* name) {
  const auto it = members.find(name);
  return it == members.end() ? 0 : std::atoll(it->second.c_str());
}

std::string Text(const std::map<std::string, std::string>& members, const char* name) {
  const auto it = members.find(name);
  return it == members.end() ? std::string() : it->second;
}

}  // namespace

std::string FormEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += PercentEncode(name) + "=" + PercentEncode(value);
  }
  return out;
}

std::string QueryParameter(const std::string& query, const std::string& name) {
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string_view pair(query.data() + start, end - start);
    const std::size_t eq = pair.find('=');
    if (FormDecode(pair.substr(0, eq)) == name) {
      return eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return {};
}

TokenAnswer ParseTokenAnswer(int status, const std::string& body) {
  TokenAnswer answer;
  answer.status = status;
  const auto members = platform::ParseJsonObject(body);
  if (!members) {
    answer.error = "the server's answer (HTTP " + std::to_string(status) + ") is no JSON object";
    return answer;
  }
  answer.error = Text(*members, "error");
  answer.description = Text(*members, "error_description");
  answer.accessToken = Text(*members, "access_token");
  answer.expiresIn = Number(*members, "expires_in");
  answer.refreshToken = Text(*members, "refresh_token");
  answer.idToken = Text(*members, "id_token");
  answer.deviceCode = Text(*members, "device_code");
  answer.userCode = Text(*members, "user_code");
  // Google names it verification_url.
  answer.verificationUri = Text(*members, "verification_uri");
  if (answer.verificationUri.empty()) answer.verificationUri = Text(*members, "verification_url");
  answer.verificationUriComplete = Text(*members, "verification_uri_complete");
  answer.interval = Number(*members, "interval");
  answer.ok = status >= 200 && status < 300 && answer.error.empty();
  if (!answer.ok && answer.error.empty()) answer.error = "HTTP " + std::to_string(status);
  return answer;
}

std::string IdTokenAccount(const std::string& idToken) {
  const std::size_t first = idToken.find('.');
  const std::size_t second = first == std::string::npos ? first : idToken.find('.', first + 1);
  if (second == std::string::npos) return {};
  const std::optional<std::string> payload = Base64Decode(idToken.substr(first + 1, second - first - 1));
  if (!payload) return {};
  const auto members = platform::ParseJsonObject(*payload);
  if (!members) return {};
  std::string account = Text(*members, "email");
  if (account.empty()) account = Text(*members, "preferred_username");
  return account;
}

TokenEndpoint::TokenEndpoint() : http_([this](std::uint32_t handle) { Ended(handle); }) {}

TokenEndpoint::~TokenEndpoint() { Cancel(); }

void TokenEndpoint::Post(const std::string& url, const FormFields& fields, unsigned timeoutMs,
                         std::function<void(const TokenAnswer&)> done) {
  Cancel();
  platform::http::Request request;
  request.method = "POST";
  request.url = url;
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
  request.body = FormEncode(fields);
  request.timeoutMs = timeoutMs;
  done_ = std::move(done);
  handle_ = http_.Send(request);
}

void TokenEndpoint::Cancel() {
  if (handle_ != 0) platform::http::Cancel(handle_);
  handle_ = 0;
  done_ = nullptr;
}

void TokenEndpoint::Ended(std::uint32_t handle) {
  if (handle == 0 || handle != handle_) return;
  handle_ = 0;
  const std::optional<platform::http::Response> response = platform::http::TakeResponse(handle);
  TokenAnswer answer;
  if (!response || response->status == 0) {
    answer.noAnswer = true;
    answer.error = response ? response->error : "no answer";
  } else {
    answer = ParseTokenAnswer(response->status, response->body);
  }
  std::function<void(const TokenAnswer&)> done = std::move(done_);
  done_ = nullptr;
  if (done) done(answer);
}
