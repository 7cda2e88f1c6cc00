// What the SASL module (platform/sasl/module/, libtavek-sasl.so) provides: the
// exchanges of GNU SASL, which only a mail login needs. SaslClient loads it
// with the first login, so a start of the program maps neither the library nor
// what it pulls in (Kerberos' GSS-API, NTLM, IDN).
#pragma once

#include <memory>
#include <string>

#include "platform/sasl.h"

namespace platform::sasl {

// One mechanism's exchange, started.
class Session {
 public:
  virtual ~Session() = default;
  virtual SaslClient::Result Step(const std::string& challenge, std::string& response) = 0;
  virtual std::string Error() const = 0;
};

struct SaslModule {
  bool (*supports)(const std::string& mechanism);
  // nullptr, with error set, when the mechanism cannot be started.
  std::unique_ptr<Session> (*start)(const std::string& mechanism, const std::string& user,
                                    const std::string& password, const std::string& service,
                                    const std::string& host, std::string& error);
};

// The module, loaded on the first call; nullptr when it is not installed.
const SaslModule* TheSaslModule();

}  // namespace platform::sasl
