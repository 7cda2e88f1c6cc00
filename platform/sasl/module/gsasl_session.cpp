// The SASL module: mechanisms run by GNU SASL (libgsasl).
#include <gsasl.h>

#include "platform/sasl/sasl_module.h"
#include "platform/system/module_loader.h"

namespace platform::sasl {
namespace {

// One library context for the process, made on first use.
Gsasl* Context() {
  static Gsasl* context = [] {
    Gsasl* c = nullptr;
    return gsasl_init(&c) == GSASL_OK ? c : nullptr;
  }();
  return context;
}

class GsaslSession : public Session {
 public:
  explicit GsaslSession(Gsasl_session* session) : session_(session) {}
  ~GsaslSession() override { gsasl_finish(session_); }
  GsaslSession(const GsaslSession&) = delete;
  GsaslSession& operator=(const GsaslSession&) = delete;

  SaslClient::Result Step(const std::string& challenge, std::string& response) override {
    response.clear();
    char* out = nullptr;
    const int rc = gsasl_step64(session_, challenge.c_str(), &out);
    if (out != nullptr) {
      response = out;
      gsasl_free(out);
    }
    if (rc == GSASL_OK) return SaslClient::Result::Done;
    if (rc == GSASL_NEEDS_MORE) return SaslClient::Result::More;
    error_ = gsasl_strerror(rc);
    return SaslClient::Result::Failed;
  }
  std::string Error() const override { return error_; }

 private:
  Gsasl_session* session_;
  std::string error_;
};

bool Supports(const std::string& mechanism) {
  Gsasl* c = Context();
  return c != nullptr && gsasl_client_support_p(c, mechanism.c_str()) != 0;
}

std::unique_ptr<Session> Start(const std::string& mechanism, const std::string& user, const std::string& password,
                               const std::string& service, const std::string& host, std::string& error) {
  Gsasl* c = Context();
  if (c == nullptr) {
    error = "the SASL library could not be started";
    return nullptr;
  }
  Gsasl_session* session = nullptr;
  const int rc = gsasl_client_start(c, mechanism.c_str(), &session);
  if (rc != GSASL_OK) {
    error = gsasl_strerror(rc);
    return nullptr;
  }
  gsasl_property_set(session, GSASL_AUTHID, user.c_str());
  gsasl_property_set(session, GSASL_PASSWORD, password.c_str());
  gsasl_property_set(session, GSASL_SERVICE, service.c_str());
  gsasl_property_set(session, GSASL_HOSTNAME, host.c_str());
  return std::make_unique<GsaslSession>(session);
}

const SaslModule kSaslModule{&Supports, &Start};

}  // namespace
}  // namespace platform::sasl

TAVEK_MODULE_ENTRY(sasl, platform::sasl::kSaslModule)
