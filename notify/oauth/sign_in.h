// The OAuth 2.0 sign-in of the mail login, which ends with a refresh token
// stored (protected) in the settings file:
// - in the browser: the authorization-code flow with PKCE (S256) and the
//   redirect to a loopback listener on 127.0.0.1 with an ephemeral port, the
//   state checked (RFC 6749, 7636, 8252);
// - headless: the device authorization grant (RFC 8628), polled at the
//   interval given, slower after slow_down.
// Nothing here logs the tokens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "notify/oauth/oauth_provider.h"
#include "notify/oauth/token_endpoint.h"

struct MainSettings;

namespace platform {
class LoopbackRedirect;
}

// PKCE: a code verifier (43 characters of base64url) and its S256 challenge.
std::string NewCodeVerifier();
std::string CodeChallengeS256(const std::string& verifier);

class SignIn {
 public:
  struct Result {
    bool ok = false;
    std::string refreshToken;  // stored already when ok
    std::string account;       // the signed-in account as the provider names it, or empty
    std::string error;         // why not (English)
  };
  struct Events {
    // The authorization URL, for the user to copy (the browser is opened too
    // when asked).
    std::function<void(const std::string& url)> showUrl;
    // The device flow: where to go and the code to enter there.
    std::function<void(const std::string& uri, const std::string& code)> showCode;
    std::function<void(const Result& result)> done;
  };

  SignIn();
  ~SignIn();

  // The browser flow; false (done not called) when it cannot start: error says why.
  bool StartBrowser(const MainSettings& settings, bool openBrowser, Events events, std::string* error);
  // The device flow, or the browser flow without opening a browser when the
  // provider has no device endpoint.
  bool StartHeadless(const MainSettings& settings, Events events, std::string* error);
  void Cancel();
  bool Busy() const { return busy_; }

  // The longest the browser flow waits for the redirect.
  static constexpr unsigned kBrowserWaitMs = 10 * 60 * 1000;

 private:
  class Timers;
  bool Prepare(const MainSettings& settings, std::string* error);
  void Redirected(const std::string& query);
  void Poll();
  void DeviceAnswered(const TokenAnswer& answer);
  void PollAnswered(const TokenAnswer& answer);
  void Tokens(const TokenAnswer& answer);
  void Finish(const Result& result);
  void OnTimer(unsigned id);

  std::unique_ptr<Timers> timers_;
  std::unique_ptr<platform::LoopbackRedirect> redirect_;
  TokenEndpoint endpoint_;
  Events events_;
  OAuthEndpoints endpoints_;
  int provider_ = 0;
  std::string clientId_, clientSecret_, loginHint_;
  std::string verifier_, state_, redirectUri_;
  std::string deviceCode_;
  unsigned intervalMs_ = 5000;
  bool busy_ = false;
};
