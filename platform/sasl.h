// A SASL client (the login of a mail session): one mechanism's exchange of
// base64 messages with the server, run by the system's SASL library.
#pragma once

#include <memory>
#include <string>

namespace platform {

class SaslClient {
 public:
  SaslClient();
  ~SaslClient();
  SaslClient(const SaslClient&) = delete;
  SaslClient& operator=(const SaslClient&) = delete;

  // Whether the library can run the mechanism ("SCRAM-SHA-256", "PLAIN", ...).
  static bool Supports(const std::string& mechanism);

  // Starts the mechanism with the credentials (UTF-8) for the service ("smtp")
  // on host. False when it cannot be started (Error says why).
  bool Start(const std::string& mechanism, const std::string& user, const std::string& password,
             const std::string& service, const std::string& host);

  enum class Result {
    Done,   // the client has said all it has to say; response may still hold a last message
    More,   // response goes to the server, whose next challenge comes back to Step
    Failed  // the exchange cannot go on (a challenge that makes no sense, a wrong server proof)
  };
  // One step: the server's challenge (base64, empty for the first step, which
  // gives the initial response) in, the client's response (base64) out.
  Result Step(const std::string& challenge, std::string& response);

  std::string Error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
