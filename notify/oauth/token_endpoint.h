// The requests of an OAuth 2.0 client to its authorization server (RFC 6749,
// RFC 8628): form-encoded POSTs, answered with JSON. One request at a time;
// its end is handed to a callback on the GUI thread. Nothing here logs: the
// requests and answers carry secrets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http.h"

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded (also a URL's query).
std::string FormEncode(const FormFields& fields);
// A URL's query parameter, decoded; empty when absent.
std::string QueryParameter(const std::string& query, const std::string& name);

// What a token or device endpoint answered.
struct TokenAnswer {
  bool ok = false;           // a 2xx with a JSON object
  bool noAnswer = false;     // no answer at all (error says why)
  int status = 0;
  std::string error;         // the OAuth error code ("invalid_grant", "authorization_pending"), or why none came
  std::string description;   // error_description
  // A token endpoint's success:
  std::string accessToken;
  long long expiresIn = 0;   // seconds; 0 when not given
  std::string refreshToken;  // a new one (rotation), or empty
  std::string idToken;
  // A device endpoint's success:
  std::string deviceCode, userCode, verificationUri, verificationUriComplete;
  long long interval = 0;
};

// The answer from an HTTP status and body.
TokenAnswer ParseTokenAnswer(int status, const std::string& body);
// The account an ID token names (email, else preferred_username), or empty.
std::string IdTokenAccount(const std::string& idToken);

class TokenEndpoint {
 public:
  TokenEndpoint();
  ~TokenEndpoint();
  TokenEndpoint(const TokenEndpoint&) = delete;
  TokenEndpoint& operator=(const TokenEndpoint&) = delete;

  // POSTs fields to url; a request still running is cancelled first. done runs
  // once, on the GUI thread, unless Cancel comes first.
  void Post(const std::string& url, const FormFields& fields, unsigned timeoutMs,
            std::function<void(const TokenAnswer&)> done);
  void Cancel();
  bool Busy() const { return handle_ != 0; }

 private:
  void Ended(std::uint32_t handle);

  platform::http::Receiver http_;
  std::uint32_t handle_ = 0;
  std::function<void(const TokenAnswer&)> done_;
};
