// The program's TLS rules for the module's Qt Network requests, shared by both
// clients: TLS 1.2 or later, the CAs OpenSSL's TLS trusts (platform/tls_trust.h),
// the server's name checked as the OpenSSL channel checks it, a pinned SHA-256
// fingerprint, and the certificate errors in the log's English.
#pragma once

#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <string>

namespace platform::http::qt {

// The one configuration of every request (any thread), built by the first and
// built again only when what it trusts has changed since, as the OpenSSL
// channel keeps its context: reading the system's CAs for each request would
// cost far more than the request.
QSslConfiguration TlsConfiguration();
// How many times the configuration has been built in this process.
unsigned TlsConfigurationBuilds();

// Whether the reply's peer certificate has the fingerprint pin (normal form).
bool PeerMatchesPin(const QNetworkReply* reply, const std::string& pin);

// Whether the reply's peer certificate is for host (a name or an address, as
// the URL has it) by the OpenSSL channel's rule: a name must match one of the
// DNS names of its subjectAltName when it has any (the common name counts only
// when it has none; no partial wildcards), an address one of its IP addresses.
// Qt's own check lets the common name match even beside DNS names (RFC 6125
// says it must not), so the requests check this too, once the handshake is
// done and before anything is sent.
bool PeerIsFor(const QNetworkReply* reply, const QString& host);

// Why the certificate of host was refused (Qt's own texts follow the desktop's
// language).
std::string CertificateProblem(const QSslError& e, const std::string& host);

}  // namespace platform::http::qt
