/*
 * Runs the client side of one SASL exchange on libgsasl. Start opens a session for a mechanism and
 * gives it the credentials; Step is then fed one server challenge at a time until it returns Done
 * or Failed. The library context is shared by the whole process, while the session and the last
 * error text belong to one object.
 */
#include "platform/sasl.h"

#include <gsasl.h>

namespace platform {
namespace {

// One library context for the process, made on first use.
Gsasl* Context() {
  // The initializer runs once, so a failed gsasl_init leaves null here for the rest of the
  // process; callers have to check.
  static Gsasl* context = [] {
    Gsasl* c = nullptr;
    return gsasl_init(&c) == GSASL_OK ? c : nullptr;
  }();
  return context;
}

}  // namespace

struct SaslClient::Impl {
  Gsasl_session* session = nullptr;
  std::string error;
};

SaslClient::SaslClient() : d_(std::make_unique<Impl>()) {}

SaslClient::~SaslClient() {
  if (d_->session != nullptr) gsasl_finish(d_->session);
}

bool SaslClient::Supports(const std::string& mechanism) {
  Gsasl* c = Context();
  return c != nullptr && gsasl_client_support_p(c, mechanism.c_str()) != 0;
}

bool SaslClient::Start(const std::string& mechanism, const std::string& user, const std::string& password,
                       const std::string& service, const std::string& host) {
  Gsasl* c = Context();
  if (c == nullptr) {
    d_->error = "the SASL library could not be started";
    return false;
  }
  // A second Start gives up the earlier exchange first, or its session would leak.
  if (d_->session != nullptr) {
    gsasl_finish(d_->session);
    d_->session = nullptr;
  }
  const int rc = gsasl_client_start(c, mechanism.c_str(), &d_->session);
  if (rc != GSASL_OK) {
    d_->error = gsasl_strerror(rc);
    d_->session = nullptr;
    return false;
  }
  gsasl_property_set(d_->session, GSASL_AUTHID, user.c_str());
  gsasl_property_set(d_->session, GSASL_PASSWORD, password.c_str());
  gsasl_property_set(d_->session, GSASL_SERVICE, service.c_str());
  gsasl_property_set(d_->session, GSASL_HOSTNAME, host.c_str());
  return true;
}

SaslClient::Result SaslClient::Step(const std::string& challenge, std::string& response) {
  response.clear();
  if (d_->session == nullptr) {
    d_->error = "no mechanism started";
    return Result::Failed;
  }
  char* out = nullptr;
  const int rc = gsasl_step64(d_->session, challenge.c_str(), &out);
  // The output is taken before rc is looked at: Done can come with a last response that still has
  // to be sent.
  if (out != nullptr) {
    response = out;
    gsasl_free(out);
  }
  if (rc == GSASL_OK) return Result::Done;
  if (rc == GSASL_NEEDS_MORE) return Result::More;
  d_->error = gsasl_strerror(rc);
  return Result::Failed;
}

std::string SaslClient::Error() const { return d_->error; }

}  // namespace platform
