// The TLS module: OpenSSL 3 client connections over the sockets' own
// descriptors, loaded with the first TLS connection. One shared
// context: TLS 1.2 or later, the system's trust store (and the certificates of
// the extra CA files of platform/tls_trust.h), renegotiation refused. The descriptor is
// reached through a BIO of our own that sends with MSG_NOSIGNAL, so a peer that
// has gone away gives an error, never SIGPIPE.
#include "platform/system/module_loader.h"
#include "platform/tls.h"
#include "platform/tls/certificate_text.h"
#include "platform/tls/openssl_checks.h"
#include "platform/tls/tls_channel.h"
#include "platform/tls/tls_module.h"
#include "platform/tls/trust_source.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::tls {

namespace {

// What the BIO knows of its descriptor: the last system error and whether the
// peer has ended the stream.
struct Descriptor {
  int fd = -1;
  int lastErrno = 0;
  bool eof = false;
};

int DescriptorWrite(BIO* bio, const char* data, int len) {
  auto* d = static_cast<Descriptor*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  for (;;) {
    const ssize_t n = ::send(d->fd, data, static_cast<std::size_t>(len), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      BIO_set_retry_write(bio);
    } else {
      d->lastErrno = errno;
    }
    return -1;
  }
}

int DescriptorRead(BIO* bio, char* buf, int len) {
  auto* d = static_cast<Descriptor*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  for (;;) {
    const ssize_t n = ::recv(d->fd, buf, static_cast<std::size_t>(len), MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) {
      d->eof = true;
      return 0;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      BIO_set_retry_read(bio);
    } else {
      d->lastErrno = errno;
    }
    return -1;
  }
}

long DescriptorCtrl(BIO* bio, int cmd, long, void*) {
  switch (cmd) {
    case BIO_CTRL_FLUSH: return 1;  // nothing is buffered here
    case BIO_CTRL_EOF: return static_cast<Descriptor*>(BIO_get_data(bio))->eof ? 1 : 0;
    default: return 0;
  }
}

int DescriptorCreate(BIO* bio) {
  BIO_set_init(bio, 1);
  return 1;
}

// Never freed: the method lives as long as the process.
const BIO_METHOD* DescriptorMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tavek socket");
    BIO_meth_set_write(m, DescriptorWrite);
    BIO_meth_set_read(m, DescriptorRead);
    BIO_meth_set_ctrl(m, DescriptorCtrl);
    BIO_meth_set_create(m, DescriptorCreate);
    return m;
  }();
  return method;
}

int StateIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

bool IsAddress(const std::string& name) {
  unsigned char buf[16];
  return inet_pton(AF_INET, name.c_str(), buf) == 1 || inet_pton(AF_INET6, name.c_str(), buf) == 1;
}

std::string VerifyText(long result, const std::string& name) {
  switch (result) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return certificate_text::kExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID: return certificate_text::kNotYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return certificate_text::NotFor(name);
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT: return "certificate is self-signed";
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return certificate_text::kIssuerUnknown;
    case X509_V_ERR_APPLICATION_VERIFICATION: return certificate_text::kPinMismatch;
    default: return std::string("certificate is not valid: ") + X509_verify_cert_error_string(result);
  }
}

struct State {
  SSL* ssl = nullptr;
  Descriptor descriptor;
  std::string name;
  std::string pin;  // normalized; empty when the chain and the name are verified
  std::string presented;  // the SHA-256 fingerprint of the peer's certificate, when a pin was checked
  bool established = false;
  bool broken = false;  // a fatal error: no close_notify may follow
  bool closeSent = false;

  ~State() { SSL_free(ssl); }
};

class OpenSslChannel : public Channel {
 public:
  explicit OpenSslChannel(std::unique_ptr<State> state) : d_(std::move(state)) {}
  Io Handshake() override;
  Io Write(const char* data, std::size_t len, std::size_t* n) override;
  Io Read(char* buf, std::size_t len, std::size_t* n) override;
  bool HasPending() const override;
  bool Resumed() const override;
  void SendCloseNotify() override;
  SSL* Ssl() const { return d_->ssl; }

 private:
  Io Failure(int result, bool handshaking);
  std::unique_ptr<State> d_;
};

// The chain and name checks, or with a pin the fingerprint of the peer's
// certificate (DER) alone.
int VerifyPeer(X509_STORE_CTX* store, void*) {
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* state = ssl ? static_cast<State*>(SSL_get_ex_data(ssl, StateIndex())) : nullptr;
  if (state == nullptr || state->pin.empty()) return X509_verify_cert(store);
  state->presented = tls::CertificateSha256(X509_STORE_CTX_get0_cert(store));
  if (!state->presented.empty() && state->presented == state->pin) return 1;
  X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

// The shared context, made again when what it trusts has changed (the extra
// CA files, SSL_CERT_FILE, SSL_CERT_DIR); the connections keep their own
// reference to the one they were made with.
SSL_CTX* Context(std::string* error) {
  struct Shared {
    SSL_CTX* ctx = nullptr;
    std::string input;
  };
  static auto* shared = new Shared;  // never destroyed, like the socket table
  const std::vector<std::string> extraFiles = ModuleExtraCaFiles();
  const std::string input = ModuleTrustInput(extraFiles);
  if (shared->ctx != nullptr && shared->input == input) return shared->ctx;

  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (ctx == nullptr) {
    *error = "TLS cannot be set up";
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION);
  // A send's tail is offered again from a buffer that may have moved, and it
  // may have grown meanwhile.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_cert_verify_callback(ctx, VerifyPeer, nullptr);
  SSL_CTX_set_default_verify_paths(ctx);  // SSL_CERT_FILE and SSL_CERT_DIR, else OpenSSL's own
  for (const std::string& caFile : extraFiles) {
    if (SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr) != 1) {
      ERR_clear_error();
      SSL_CTX_free(ctx);
      *error = "cannot read the trusted certificates in " + caFile;
      return nullptr;
    }
  }
  SSL_CTX_free(shared->ctx);
  shared->ctx = ctx;
  shared->input = input;
  return ctx;
}

// The options as Channel::Create has checked them: a pin already in its
// normal form, or a server name.
std::unique_ptr<Channel> Create(int fd, const TlsOptions& options, std::string* error, const Channel* resume) {
  auto state = std::make_unique<State>();
  state->name = options.serverName;
  state->pin = options.pinnedSha256;
  ERR_clear_error();
  SSL_CTX* ctx = Context(error);
  if (ctx == nullptr) return nullptr;
  state->ssl = SSL_new(ctx);
  BIO* bio = state->ssl != nullptr ? BIO_new(DescriptorMethod()) : nullptr;
  if (bio == nullptr) {
    ERR_clear_error();
    *error = "TLS cannot be set up";
    return nullptr;
  }
  state->descriptor.fd = fd;
  BIO_set_data(bio, &state->descriptor);
  SSL_set_bio(state->ssl, bio, bio);
  SSL_set_ex_data(state->ssl, StateIndex(), state.get());
  SSL_set_connect_state(state->ssl);
  if (resume != nullptr) {
    // The latest session of the other connection (with TLS 1.3, its last ticket).
    SSL_SESSION* session = SSL_get1_session(static_cast<const OpenSslChannel*>(resume)->Ssl());
    if (session != nullptr) {
      SSL_set_session(state->ssl, session);
      SSL_SESSION_free(session);
    }
  }

  bool ok = true;
  const std::string& name = options.serverName;
  if (IsAddress(name)) {
    // An address is never sent as SNI; without a pin the certificate must name it.
    if (state->pin.empty()) ok = tls::VerifyNameOf(SSL_get0_param(state->ssl), name, true);
  } else if (!name.empty()) {
    ok = SSL_set_tlsext_host_name(state->ssl, name.c_str()) == 1;
    if (ok && state->pin.empty()) ok = tls::VerifyNameOf(SSL_get0_param(state->ssl), name, false);
  }
  if (!ok) {
    ERR_clear_error();
    *error = "the server name " + name + " cannot be verified";
    return nullptr;
  }
  return std::make_unique<OpenSslChannel>(std::move(state));
}

Io OpenSslChannel::Handshake() {
  ERR_clear_error();
  const int r = SSL_do_handshake(d_->ssl);
  if (r == 1) {
    d_->established = true;
    return Io::Done;
  }
  return Failure(r, true);
}

Io OpenSslChannel::Write(const char* data, std::size_t len, std::size_t* n) {
  ERR_clear_error();
  const int r = SSL_write_ex(d_->ssl, data, len, n);
  return r == 1 ? Io::Done : Failure(r, false);
}

Io OpenSslChannel::Read(char* buf, std::size_t len, std::size_t* n) {
  ERR_clear_error();
  const int r = SSL_read_ex(d_->ssl, buf, len, n);
  return r == 1 ? Io::Done : Failure(r, false);
}

bool OpenSslChannel::HasPending() const { return SSL_has_pending(d_->ssl) == 1; }

bool OpenSslChannel::Resumed() const { return SSL_session_reused(d_->ssl) == 1; }

void OpenSslChannel::SendCloseNotify() {
  if (!d_->established || d_->broken || d_->closeSent) return;
  d_->closeSent = true;
  ERR_clear_error();
  SSL_shutdown(d_->ssl);  // sends ours; the peer's is not waited for
  ERR_clear_error();
}

Io OpenSslChannel::Failure(int result, bool handshaking) {
  const int sslError = SSL_get_error(d_->ssl, result);
  if (sslError == SSL_ERROR_WANT_READ) return Io::WantRead;
  if (sslError == SSL_ERROR_WANT_WRITE) return Io::WantWrite;
  if (sslError == SSL_ERROR_ZERO_RETURN && !handshaking) return Io::Closed;

  const unsigned long e = ERR_peek_last_error();
  const int reason = ERR_GET_LIB(e) == ERR_LIB_SSL ? ERR_GET_REASON(e) : 0;
  const int systemErrno = d_->descriptor.lastErrno;
  ERR_clear_error();
  d_->broken = true;

  // How the connection ended: the system's error, the peer's end of the stream
  // (with or without an alert), or TLS itself.
  const bool closed = sslError == SSL_ERROR_ZERO_RETURN || reason == SSL_R_UNEXPECTED_EOF_WHILE_READING ||
                      systemErrno == ECONNRESET || systemErrno == EPIPE ||
                      (sslError == SSL_ERROR_SYSCALL && systemErrno == 0) || d_->descriptor.eof;
  if (systemErrno != 0 && !closed) {
    errno_ = systemErrno;
  } else if (closed) {
    errno_ = ECONNRESET;
  } else {
    errno_ = ECONNABORTED;
  }
  if (!handshaking) return Io::Failed;

  const long verify = SSL_get_verify_result(d_->ssl);
  if (verify != X509_V_OK) {
    errno_ = ECONNABORTED;
    error_ = verify == X509_V_ERR_APPLICATION_VERIFICATION ? certificate_text::PinMismatch(d_->presented)
                                                           : VerifyText(verify, d_->name);
  } else if (closed) {
    error_ = "connection closed during the TLS handshake";
  } else if (systemErrno != 0) {
    error_ = std::string("connection failed during the TLS handshake: ") + std::strerror(systemErrno);
  } else {
    switch (reason) {
      case SSL_R_UNSUPPORTED_PROTOCOL:
      case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
      case SSL_R_VERSION_TOO_LOW:
      case SSL_R_NO_PROTOCOLS_AVAILABLE: error_ = "server offers no TLS 1.2 or later"; break;
      case SSL_R_WRONG_VERSION_NUMBER:
      case SSL_R_HTTP_REQUEST:
      case SSL_R_PACKET_LENGTH_TOO_LONG:
      case SSL_R_UNKNOWN_PROTOCOL: error_ = "server does not speak TLS"; break;
      default: {
        const char* text = ERR_reason_error_string(e);
        error_ = std::string("TLS handshake failed: ") + (text != nullptr ? text : "unknown error");
      }
    }
  }
  return Io::Failed;
}

const TlsModule kTlsModule{&Create, &SetExtraCaFilesSource};

}  // namespace

}  // namespace platform::tls

TAVEK_MODULE_ENTRY(tls, platform::tls::kTlsModule)
