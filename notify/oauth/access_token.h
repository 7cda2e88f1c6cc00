// The access token of a mail's OAuth login: from "OAuth Token Command" when
// it is set (its first line of output), else from the sign-in's refresh token
// at the token endpoint. A token is kept in memory until a minute before its
// expiry; a refresh token that the server replaces is stored at once (and the
// host told, so that the window's next save keeps it). The token never reaches
// the log.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "notify/oauth/token_endpoint.h"

class TransferHost;
struct MainSettings;

class AccessTokenSource {
 public:
  struct Result {
    bool ok = false;
    std::string token;
    std::string logLine;      // why there is none (CR LF ended)
    bool signInAgain = false; // the sign-in was revoked or has expired (invalid_grant)
  };

  explicit AccessTokenSource(TransferHost& host);
  ~AccessTokenSource();

  // Starts getting the token for settings; done runs on the GUI thread
  // (possibly before Fetch returns, with a kept token), unless Cancel comes first.
  void Fetch(const MainSettings& settings, unsigned timeoutMs, std::function<void(const Result&)> done);
  void Cancel();

  // Forgets the kept token and refresh token (tests; a new sign-in).
  static void ForgetKeptToken();

 private:
  void RunCommand(const std::string& line, unsigned timeoutMs);
  void Refreshed(const TokenAnswer& answer, const std::string& refreshToken);
  void Finish(const Result& result);

  TransferHost& host_;
  TokenEndpoint endpoint_;
  std::function<void(const Result&)> done_;
  std::shared_ptr<int> generation_;  // a command's end after a Cancel finds its generation gone
  std::string keyTokenUrl_, keyClientId_;
};
