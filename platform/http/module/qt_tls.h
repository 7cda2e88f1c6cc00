// The program's TLS rules for the module's Qt Network requests, shared by both
// clients: TLS 1.2 or later, the system's CAs and those of TAVEK_TLS_CA_FILE
// (read afresh by each request, as the sockets' TLS does), a pinned SHA-256
// fingerprint, and the certificate errors in the log's English.
#pragma once

#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>
#include <string>

namespace platform::http::qt {

QSslConfiguration TlsConfiguration();

// Whether the reply's peer certificate has the fingerprint pin (normal form).
bool PeerMatchesPin(const QNetworkReply* reply, const std::string& pin);
// The SHA-256 fingerprint of the reply's peer certificate (normal form); empty without one.
std::string PeerFingerprint(const QNetworkReply* reply);

// Why the certificate of host was refused (Qt's own texts follow the desktop's
// language).
std::string CertificateProblem(const QSslError& e, const std::string& host);

}  // namespace platform::http::qt
