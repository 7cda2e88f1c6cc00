// SaslClient on the SASL module, loaded with the first login.
#include "platform/sasl.h"

#include "platform/sasl/sasl_module.h"
#include "platform/system/module_loader.h"

namespace platform {

namespace sasl {
const SaslModule* TheSaslModule() { return modules::Load<SaslModule>("sasl"); }
}  // namespace sasl

struct SaslClient::Impl {
  std::unique_ptr<sasl::Session> session;
  std::string error;
};

SaslClient::SaslClient() : d_(std::make_unique<Impl>()) {}
SaslClient::~SaslClient() = default;

bool SaslClient::Supports(const std::string& mechanism) {
  const sasl::SaslModule* module = sasl::TheSaslModule();
  return module != nullptr && module->supports(mechanism);
}

bool SaslClient::Start(const std::string& mechanism, const std::string& user, const std::string& password,
                       const std::string& service, const std::string& host) {
  d_->session.reset();
  const sasl::SaslModule* module = sasl::TheSaslModule();
  if (module == nullptr) {
    d_->error = "the SASL module is not installed";
    return false;
  }
  d_->session = module->start(mechanism, user, password, service, host, d_->error);
  return d_->session != nullptr;
}

SaslClient::Result SaslClient::Step(const std::string& challenge, std::string& response) {
  response.clear();
  if (d_->session == nullptr) {
    d_->error = "no mechanism started";
    return Result::Failed;
  }
  const Result result = d_->session->Step(challenge, response);
  if (result == Result::Failed) d_->error = d_->session->Error();
  return result;
}

std::string SaslClient::Error() const { return d_->error; }

}  // namespace platform
