// The tests' own OAuth 2.0 authorization server (tests/support/oauth_server.py)
// on an ephemeral loopback port: authorize with consent at once, tokens with
// PKCE checked and refresh tokens rotated, the device flow.
#pragma once

#include <string>
#include <vector>

#include "support/server_process.h"
#include "support/temp_dir.h"

namespace tests {

class OAuthServer {
 public:
  struct Options {
    std::string accessToken = "access-token-1";  // the access token every grant hands out
    std::string refreshToken;                    // a refresh token valid from the start
    bool revoked = false;                        // every refresh: invalid_grant
    int pending = 0;                             // device polls answered authorization_pending
    bool slowDown = false;                       // then one slow_down
    int expiresIn = 3600;
  };
  explicit OAuthServer(const Options& options);

  // "http://127.0.0.1:PORT" followed by path ("/token", "/authorize", "/device").
  std::string Url(const std::string& path) const;
  // The events so far (oauth_server.py lists them).
  std::vector<std::string> Events() const;
  // The events that begin with prefix.
  std::vector<std::string> EventsStartingWith(const std::string& prefix) const;

 private:
  TempDir out_;
  ServerProcess process_;
};

}  // namespace tests
