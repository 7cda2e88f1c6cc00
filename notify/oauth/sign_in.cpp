#include "notify/oauth/sign_in.h"

#include "notify/oauth/access_token.h"
#include "notify/text/base64.h"
#include "platform/browser.h"
#include "platform/digest.h"
#include "platform/loopback_redirect.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/window.h"
#include "settings/main_settings.h"
#include "settings/refresh_token_store.h"

namespace {

constexpr unsigned kRequestTimeoutMs = 30000;
constexpr UINT kPollTimer = 1;
constexpr UINT kGiveUpTimer = 2;
constexpr const char* kDeviceGrant = "urn:ietf:params:oauth:grant-type:device_code";

std::string RandomText(std::size_t bytes) {
  std::string raw(bytes, '\0');
  platform::RandomBytes(raw.data(), raw.size());
  return Base64Url(raw);
}

const char* kDonePage =
    "<!DOCTYPE html><html lang=\"ja\"><meta charset=\"utf-8\"><title>TAVEK</title>"
    "<p>サインインしました。このページを閉じて TAVEK に戻ってください。</p>"
    "<p>Signed in. You may close this page and return to TAVEK.</p></html>";

}  // namespace

std::string NewCodeVerifier() { return RandomText(32); }

std::string CodeChallengeS256(const std::string& verifier) { return Base64Url(platform::Sha256(verifier)); }

class SignIn::Timers : public platform::Window {
 public:
  explicit Timers(SignIn& owner) : owner_(owner) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) owner_.OnTimer(static_cast<unsigned>(wParam));
    return Window::WindowProc(message, wParam, lParam);
  }

 private:
  SignIn& owner_;
};

SignIn::SignIn() : timers_(std::make_unique<Timers>(*this)) {}

SignIn::~SignIn() { Cancel(); }

bool SignIn::Prepare(const MainSettings& s, std::string* error) {
  Cancel();
  endpoints_ = EndpointsOf(s);
  provider_ = s.m_nOAuthProvider;
  clientId_ = s.m_strOAuthClientId;
  clientSecret_ = s.m_strOAuthClientSecret;
  loginHint_ = platform::text::ToUtf8(s.m_strMailAccount.empty() ? s.m_strMailFrom : s.m_strMailAccount);
  if (clientId_.empty()) {
    if (error != nullptr) *error = "no client ID is set";
    return false;
  }
  if (endpoints_.tokenUrl.empty()) {
    if (error != nullptr) *error = "no token URL is set";
    return false;
  }
  return true;
}

bool SignIn::StartBrowser(const MainSettings& s, bool openBrowser, Events events, std::string* error) {
  if (!Prepare(s, error)) return false;
  if (endpoints_.authorizeUrl.empty()) {
    if (error != nullptr) *error = "no authorization URL is set";
    return false;
  }
  redirect_ = std::make_unique<platform::LoopbackRedirect>();
  if (!redirect_->Listen(error)) {
    redirect_.reset();
    return false;
  }
  events_ = std::move(events);
  busy_ = true;
  verifier_ = NewCodeVerifier();
  state_ = RandomText(16);
  redirectUri_ = "http://127.0.0.1:" + std::to_string(redirect_->Port()) + "/";
  FormFields query = {{"response_type", "code"},
                      {"client_id", clientId_},
                      {"redirect_uri", redirectUri_},
                      {"scope", endpoints_.scope},
                      {"state", state_},
                      {"code_challenge", CodeChallengeS256(verifier_)},
                      {"code_challenge_method", "S256"}};
  if (!loginHint_.empty()) query.emplace_back("login_hint", loginHint_);
  // Google hands out a refresh token only for offline access, asked with consent.
  if (provider_ == kProviderGoogle) {
    query.emplace_back("access_type", "offline");
    query.emplace_back("prompt", "consent");
  }
  const std::string url =
      endpoints_.authorizeUrl + (endpoints_.authorizeUrl.find('?') == std::string::npos ? "?" : "&") + FormEncode(query);
  redirect_->Await(state_, kDonePage, [this](const std::string& q) { Redirected(q); });
  timers_->SetTimer(kGiveUpTimer, kBrowserWaitMs);
  if (events_.showUrl) events_.showUrl(url);
  if (openBrowser) {
    std::string why;
    // The URL is shown to copy: a browser that does not start is no failure.
    platform::OpenInBrowser(url, &why);
  }
  return true;
}

void SignIn::Redirected(const std::string& query) {
  if (!busy_) return;
  redirect_.reset();
  const std::string error = QueryParameter(query, "error");
  const std::string code = QueryParameter(query, "code");
  if (!error.empty() || code.empty()) {
    Result result;
    result.error = "the sign-in was refused: " + (error.empty() ? std::string("no code") : error);
    return Finish(result);
  }
  FormFields fields = {{"grant_type", "authorization_code"},
                       {"code", code},
                       {"redirect_uri", redirectUri_},
                       {"client_id", clientId_},
                       {"code_verifier", verifier_}};
  if (!clientSecret_.empty()) fields.emplace_back("client_secret", clientSecret_);
  endpoint_.Post(endpoints_.tokenUrl, fields, kRequestTimeoutMs, [this](const TokenAnswer& a) { Tokens(a); });
}

bool SignIn::StartHeadless(const MainSettings& s, Events events, std::string* error) {
  if (!Prepare(s, error)) return false;
  if (endpoints_.deviceUrl.empty()) return StartBrowser(s, false, std::move(events), error);
  events_ = std::move(events);
  busy_ = true;
  FormFields fields = {{"client_id", clientId_}, {"scope", endpoints_.scope}};
  endpoint_.Post(endpoints_.deviceUrl, fields, kRequestTimeoutMs, [this](const TokenAnswer& a) { DeviceAnswered(a); });
  return true;
}

void SignIn::DeviceAnswered(const TokenAnswer& answer) {
  if (!answer.ok || answer.deviceCode.empty()) {
    Result result;
    result.error = "the device authorization failed: " + answer.error;
    return Finish(result);
  }
  deviceCode_ = answer.deviceCode;
  intervalMs_ = static_cast<unsigned>((answer.interval > 0 ? answer.interval : 5) * 1000);
  const long long lifetime = answer.expiresIn > 0 ? answer.expiresIn : 900;
  timers_->SetTimer(kGiveUpTimer, static_cast<unsigned>(lifetime * 1000));
  if (events_.showCode) {
    events_.showCode(answer.verificationUriComplete.empty() ? answer.verificationUri : answer.verificationUriComplete,
                     answer.userCode);
  }
  timers_->SetTimer(kPollTimer, intervalMs_);
}

void SignIn::Poll() {
  FormFields fields = {{"grant_type", kDeviceGrant}, {"device_code", deviceCode_}, {"client_id", clientId_}};
  if (!clientSecret_.empty()) fields.emplace_back("client_secret", clientSecret_);
  endpoint_.Post(endpoints_.tokenUrl, fields, kRequestTimeoutMs, [this](const TokenAnswer& a) { PollAnswered(a); });
}

void SignIn::PollAnswered(const TokenAnswer& answer) {
  if (answer.error == "authorization_pending" || answer.noAnswer) {
    timers_->SetTimer(kPollTimer, intervalMs_);
    return;
  }
  if (answer.error == "slow_down") {
    intervalMs_ += 5000;  // RFC 8628 3.5
    timers_->SetTimer(kPollTimer, intervalMs_);
    return;
  }
  Tokens(answer);
}

void SignIn::Tokens(const TokenAnswer& answer) {
  Result result;
  if (!answer.ok || answer.refreshToken.empty()) {
    result.error = answer.ok ? "the server handed out no refresh token"
                             : "the token request failed: " + answer.error +
                                   (answer.description.empty() ? std::string() : " (" + answer.description + ")");
    return Finish(result);
  }
  if (!settings::StoreRefreshToken(answer.refreshToken)) {
    result.error = "the refresh token could not be stored";
    return Finish(result);
  }
  AccessTokenSource::ForgetKeptToken();
  result.ok = true;
  result.refreshToken = answer.refreshToken;
  result.account = IdTokenAccount(answer.idToken);
  Finish(result);
}

void SignIn::OnTimer(unsigned id) {
  timers_->KillTimer(id);
  if (!busy_) return;
  if (id == kPollTimer) return Poll();
  Result result;
  result.error = "the sign-in was not completed in time";
  Finish(result);
}

void SignIn::Finish(const Result& result) {
  std::function<void(const Result&)> done = std::move(events_.done);
  Cancel();
  if (done) done(result);
}

void SignIn::Cancel() {
  busy_ = false;
  timers_->KillTimer(kPollTimer);
  timers_->KillTimer(kGiveUpTimer);
  endpoint_.Cancel();
  if (redirect_) redirect_->Cancel();
  redirect_.reset();
  events_ = Events();
  verifier_.clear();
  deviceCode_.clear();
}
