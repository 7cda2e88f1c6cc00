#include "notify/oauth/access_token.h"

#include "notify/oauth/oauth_provider.h"
#include "notify/transfer_host.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/command_output.h"
#include "settings/main_settings.h"
#include "settings/refresh_token_store.h"

namespace {

// A token is taken as expired this long before the server says.
constexpr long long kExpiryMarginSec = 60;

// The access token of the last refresh, for the refresh token it came with
// (the newest one, after a rotation) at that endpoint and client.
struct KeptToken {
  std::string tokenUrl, clientId, refreshToken;
  std::string accessToken;
  std::int64_t runningMsAtExpiry = 0;
  std::int64_t wallSecondsAtExpiry = 0;
};
KeptToken g_kept;

// Valid by both clocks: the running time stops in a suspend, the wall clock may jump.
bool KeptTokenValid(const std::string& tokenUrl, const std::string& clientId, const std::string& refresh) {
  if (g_kept.accessToken.empty() || g_kept.tokenUrl != tokenUrl || g_kept.clientId != clientId ||
      g_kept.refreshToken != refresh) {
    return false;
  }
  const platform::ClockReading now = platform::Now();
  return now.runningMs < g_kept.runningMsAtExpiry && now.localSeconds < g_kept.wallSecondsAtExpiry;
}

}  // namespace

AccessTokenSource::AccessTokenSource(TransferHost& host) : host_(host) {}

AccessTokenSource::~AccessTokenSource() { Cancel(); }

void AccessTokenSource::ForgetKeptToken() { g_kept = KeptToken(); }

void AccessTokenSource::Cancel() {
  endpoint_.Cancel();
  generation_.reset();
  done_ = nullptr;
}

void AccessTokenSource::Fetch(const MainSettings& s, unsigned timeoutMs, std::function<void(const Result&)> done) {
  Cancel();
  done_ = std::move(done);
  if (!s.m_strOAuthTokenCommand.empty()) return RunCommand(s.m_strOAuthTokenCommand, timeoutMs);

  const OAuthEndpoints endpoints = EndpointsOf(s);
  // The newest refresh token: the run's copy of the settings may predate a
  // rotation in this process (a new sign-in forgets the kept one).
  std::string refresh = s.m_strOAuthRefreshToken;
  if (g_kept.tokenUrl == endpoints.tokenUrl && g_kept.clientId == s.m_strOAuthClientId &&
      !g_kept.refreshToken.empty()) {
    refresh = g_kept.refreshToken;
    if (KeptTokenValid(endpoints.tokenUrl, s.m_strOAuthClientId, refresh)) {
      return Finish({true, g_kept.accessToken, {}, false});
    }
  }
  if (refresh.empty()) {
    Result result;
    result.logLine = s.m_strRefreshTokenProblem.empty()
                         ? "Not signed in for the mail login (OAuth 2.0)!! Sign in first.\r\n"
                         : "The stored sign-in (OAuth 2.0) could not be read!! Sign in again.\r\n";
    result.signInAgain = true;
    return Finish(result);
  }
  if (endpoints.tokenUrl.empty() || s.m_strOAuthClientId.empty()) {
    return Finish({false, {}, "The OAuth 2.0 token URL or client ID is not set!!\r\n", false});
  }
  FormFields fields = {{"grant_type", "refresh_token"},
                       {"refresh_token", refresh},
                       {"client_id", s.m_strOAuthClientId}};
  if (!s.m_strOAuthClientSecret.empty()) fields.emplace_back("client_secret", s.m_strOAuthClientSecret);
  if (!endpoints.scope.empty()) fields.emplace_back("scope", endpoints.scope);
  keyTokenUrl_ = endpoints.tokenUrl;
  keyClientId_ = s.m_strOAuthClientId;
  endpoint_.Post(endpoints.tokenUrl, fields, timeoutMs,
                 [this, refresh](const TokenAnswer& answer) { Refreshed(answer, refresh); });
}

void AccessTokenSource::Refreshed(const TokenAnswer& answer, const std::string& refreshToken) {
  if (answer.noAnswer) {
    return Finish({false, {}, "The OAuth 2.0 token endpoint did not answer: " + answer.error + "!!\r\n", false});
  }
  if (!answer.ok || answer.accessToken.empty()) {
    Result result;
    if (answer.error == "invalid_grant") {
      result.signInAgain = true;
      result.logLine = "The sign-in for the mail login was revoked or has expired (invalid_grant)!! Sign in again.\r\n";
    } else {
      result.logLine = "The OAuth 2.0 token endpoint refused the refresh: " +
                       (answer.error.empty() ? std::string("no access token") : answer.error) + "!!\r\n";
    }
    return Finish(result);
  }
  std::string newest = refreshToken;
  if (!answer.refreshToken.empty() && answer.refreshToken != refreshToken) {
    // Rotation: the old refresh token may already be void, so the new one is stored at once.
    newest = answer.refreshToken;
    settings::StoreRefreshToken(newest);
    host_.RefreshTokenStored(newest);
  }
  const long long lifetime = answer.expiresIn > 0 ? answer.expiresIn : 3600;
  const platform::ClockReading now = platform::Now();
  g_kept.tokenUrl = keyTokenUrl_;
  g_kept.clientId = keyClientId_;
  g_kept.refreshToken = newest;
  g_kept.accessToken = answer.accessToken;
  g_kept.runningMsAtExpiry = now.runningMs + (lifetime - kExpiryMarginSec) * 1000;
  g_kept.wallSecondsAtExpiry = now.localSeconds + (lifetime - kExpiryMarginSec);
  Finish({true, answer.accessToken, {}, false});
}

void AccessTokenSource::RunCommand(const std::string& line, unsigned timeoutMs) {
  auto output = std::make_shared<platform::CommandOutput>();
  generation_ = std::make_shared<int>(0);
  std::weak_ptr<int> alive = generation_;
  const bool started = platform::RunInBackground(
      [output, line, timeoutMs] { *output = platform::RunCommandLine(line, timeoutMs); },
      [this, output, alive] {
        if (alive.expired()) return;
        generation_.reset();
        Result result;
        // Only the exit status and standard error are logged: the output is the token.
        if (!output->started) {
          result.logLine = "The token command could not be started: " + output->error + "!!\r\n";
        } else if (output->timedOut) {
          result.logLine = "The token command did not end in time and was stopped!!\r\n";
        } else if (output->exitStatus != 0 || output->firstLine.empty()) {
          result.logLine = "The token command failed (exit status " + std::to_string(output->exitStatus) +
                           (output->exitStatus == 0 ? ", no output" : "") + ")" +
                           (output->firstError.empty() ? std::string() : ": " + output->firstError) + "!!\r\n";
        } else {
          result.ok = true;
          result.token = output->firstLine;
        }
        Finish(result);
      });
  if (!started) Finish({false, {}, "The token command could not be started!!\r\n", false});
}

void AccessTokenSource::Finish(const Result& result) {
  std::function<void(const Result&)> done = std::move(done_);
  done_ = nullptr;
  if (done) done(result);
}
