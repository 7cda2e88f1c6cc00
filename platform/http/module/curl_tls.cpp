#include "platform/http/module/curl_tls.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <mutex>

#include "platform/tls/certificate_text.h"
#include "platform/tls/openssl_checks.h"
#include "platform/tls/trust_source.h"

namespace platform::http::curl {

namespace {

// The trust store that every HTTPS connection of the process gets, and what
// it was built from; the clients run on several threads. Each connection's
// context holds a reference to the store it was given.
struct SharedStore {
  std::mutex mutex;
  bool built = false;
  std::string input;  // ModuleTrustInput of the files it was built from
  X509_STORE* store = nullptr;  // nullptr when it could not be built
  std::string error;
  unsigned builds = 0;
};

SharedStore& TheSharedStore() {
  static auto* shared = new SharedStore;  // never destroyed: requests may end during the exit
  return *shared;
}

// The store for the extra CA files (and SSL_CERT_FILE, SSL_CERT_DIR, which
// the default paths read), with a reference for the caller (nullptr and error
// when a file cannot be read).
X509_STORE* Store(const TlsCheck& check, std::string* error) {
  SharedStore& shared = TheSharedStore();
  std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.built || shared.input != check.trustInput) {
    X509_STORE_free(shared.store);
    shared.store = X509_STORE_new();
    shared.error.clear();
    if (shared.store == nullptr) {
      shared.error = "TLS cannot be set up";
    } else {
      X509_STORE_set_default_paths(shared.store);
      for (const std::string& caFile : check.caFiles) {
        if (X509_STORE_load_file(shared.store, caFile.c_str()) != 1) {
          X509_STORE_free(shared.store);
          shared.store = nullptr;
          shared.error = "cannot read the trusted certificates in " + caFile;
          break;
        }
      }
    }
    ERR_clear_error();
    shared.input = check.trustInput;
    shared.built = true;
    ++shared.builds;
  }
  if (shared.store == nullptr) {
    *error = shared.error;
    return nullptr;
  }
  X509_STORE_up_ref(shared.store);
  return shared.store;
}

// With a pin the fingerprint of the server's certificate decides alone, in
// place of the chain's and the name's checks.
int VerifyPin(X509_STORE_CTX* store, void* arg) {
  auto* check = static_cast<TlsCheck*>(arg);
  const std::string presented = tls::CertificateSha256(X509_STORE_CTX_get0_cert(store));
  if (!presented.empty() && presented == check->pin) return 1;
  check->pinRefused = true;
  check->presented = presented;
  X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

// Called by libcurl with each new connection's own context, after its own TLS
// options and before the handshake.
CURLcode SetUpContext(CURL*, void* sslContext, void* arg) {
  auto* ctx = static_cast<SSL_CTX*>(sslContext);
  auto* check = static_cast<TlsCheck*>(arg);
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  // No session kept: nothing of one handshake carries over to another, and
  // the tickets that servers hand out do not pile up.
  SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION);
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
  if (!check->pin.empty()) {
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, VerifyPin, check);
    return CURLE_OK;
  }
  X509_STORE* store = Store(*check, &check->setupError);
  if (store == nullptr) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set_cert_store(ctx, store);  // takes the reference
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  if (!tls::VerifyNameOf(SSL_CTX_get0_param(ctx), check->host, check->isAddress)) {
    ERR_clear_error();
    check->setupError = "TLS cannot be set up";
    return CURLE_SSL_CERTPROBLEM;
  }
  return CURLE_OK;
}

}  // namespace

TlsCheck MakeTlsCheck(const std::string& host, const std::string& pin) {
  TlsCheck check;
  check.host = host;
  if (check.host.size() >= 2 && check.host.front() == '[' && check.host.back() == ']') {
    check.host = check.host.substr(1, check.host.size() - 2);
    const std::size_t zone = check.host.find('%');
    if (zone != std::string::npos) check.host.resize(zone);
  }
  unsigned char address[16];
  check.isAddress = inet_pton(AF_INET, check.host.c_str(), address) == 1 ||
                    inet_pton(AF_INET6, check.host.c_str(), address) == 1;
  check.pin = pin;
  check.caFiles = tls::ModuleExtraCaFiles();
  check.trustInput = tls::ModuleTrustInput(check.caFiles);
  return check;
}

void SetTlsOptions(CURL* easy, TlsCheck* check) {
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  // The trust store, the name and the pin are set on each connection's
  // context (SetUpContext): libcurl reads no CA file of its own.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, check->pin.empty() ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);  // OpenSSL's check, in the handshake
  curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &SetUpContext);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, check);
}

unsigned TlsConfigurationBuilds() {
  SharedStore& shared = TheSharedStore();
  std::lock_guard<std::mutex> lock(shared.mutex);
  return shared.builds;
}

std::string CertificateProblem(CURL* easy, const TlsCheck& check) {
  if (check.pinRefused) return tls::certificate_text::PinMismatch(check.presented);
  long result = X509_V_OK;
  curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &result);
  switch (result) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return tls::certificate_text::kExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID: return tls::certificate_text::kNotYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return tls::certificate_text::NotFor(check.host);
    case X509_V_ERR_CERT_REVOKED: return "certificate has been revoked";
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED: return tls::certificate_text::kIssuerUnknown;
    default:
      return "certificate refused (" + std::string(X509_verify_cert_error_string(result)) + ")";
  }
}

}  // namespace platform::http::curl
