// platform/http.h on Qt Network. Everything that touches Qt Network is in this
// file; its manager is made by the first request.
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/http.h"
#include "platform/tls/tls_channel.h"
#include "platform/window.h"

namespace platform::http {

namespace {

struct Pending {
  QNetworkReply* reply = nullptr;
  QTimer* timer = nullptr;
  Window* owner = nullptr;
  UINT message = 0;
  std::string pin;       // normalized; empty: the chain and the name are verified
  Response response;
  bool pinRefused = false;
};

struct Client {
  QNetworkAccessManager manager;
  std::map<std::uint32_t, Pending> pending;
  std::map<std::uint32_t, Response> ended;
  std::uint32_t lastHandle = 0;
};

Client& TheClient() {
  static auto* client = new Client;  // lives as long as the process, like the socket table
  return *client;
}

// The TLS settings of one request: TLS 1.2 or later, the system's CAs and those
// of TAVEK_TLS_CA_FILE (read afresh by each request, as the sockets' TLS does).
QSslConfiguration TlsConfiguration() {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  const char* caFile = std::getenv("TAVEK_TLS_CA_FILE");
  if (caFile != nullptr && *caFile != '\0') {
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    cas += QSslCertificate::fromPath(QString::fromLocal8Bit(caFile), QSsl::Pem);
    tls.setCaCertificates(cas);
  }
  return tls;
}

bool PeerMatchesPin(QNetworkReply* reply, const std::string& pin) {
  const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
  if (peer.isNull()) return false;
  return peer.digest(QCryptographicHash::Sha256).toHex().toStdString() == pin;
}

// In the words of the sockets' TLS (Qt's own texts follow the desktop's language).
std::string TlsErrorText(const QSslError& e, const std::string& host) {
  switch (e.error()) {
    case QSslError::CertificateExpired: return "certificate has expired";
    case QSslError::CertificateNotYetValid: return "certificate is not yet valid";
    case QSslError::HostNameMismatch: return "certificate is not for " + host;
    case QSslError::CertificateRevoked: return "certificate has been revoked";
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted: return "certificate issuer is unknown";
    default: return "certificate refused (" + std::to_string(static_cast<int>(e.error())) + ")";
  }
}

std::string TlsErrorsText(const QList<QSslError>& errors, const std::string& host) {
  std::string text;
  for (const QSslError& e : errors) {
    const std::string one = TlsErrorText(e, host);
    if (text.find(one) != std::string::npos) continue;
    if (!text.empty()) text += "; ";
    text += one;
  }
  return text;
}

std::string NetworkErrorText(QNetworkReply* reply) {
  switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError: return "connection refused";
    case QNetworkReply::RemoteHostClosedError: return "the server closed the connection";
    case QNetworkReply::HostNotFoundError: return "server not found";
    case QNetworkReply::TimeoutError: return "the connection timed out";
    case QNetworkReply::SslHandshakeFailedError: return "TLS handshake failed";
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError: return "the network is not available";
    case QNetworkReply::ProtocolUnknownError: return "the URL is neither http nor https";
    case QNetworkReply::ProtocolFailure: return "the server's answer is no HTTP";
    default: return "request failed (" + std::to_string(static_cast<int>(reply->error())) + ")";
  }
}

void Finish(std::uint32_t handle) {
  Client& client = TheClient();
  auto it = client.pending.find(handle);
  if (it == client.pending.end()) return;
  Pending& p = it->second;
  QNetworkReply* reply = p.reply;
  Response response = std::move(p.response);
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (response.timedOut) {
    response.status = 0;
    response.body.clear();
    response.error = "no answer within " + std::to_string((p.timer->interval() + 999) / 1000) + " s";
  } else if (p.pinRefused || (!p.pin.empty() && status.isValid() && !PeerMatchesPin(reply, p.pin))) {
    // A connection kept from an earlier request has no handshake of its own to check.
    response.error = "certificate does not match the pinned fingerprint";
  } else if (status.isValid() && status.toInt() > 0) {
    response.status = status.toInt();
    response.location = reply->rawHeader("Location").toStdString();
    const QByteArray rest = reply->readAll();
    if (response.body.size() < kBodyLimit) {
      response.body.append(rest.constData(), std::min<std::size_t>(rest.size(), kBodyLimit - response.body.size()));
    }
  } else if (response.error.empty()) {
    response.error = NetworkErrorText(reply);
  }
  Window* owner = p.owner;
  const UINT message = p.message;
  p.timer->deleteLater();
  reply->deleteLater();
  client.pending.erase(it);
  client.ended[handle] = std::move(response);
  if (owner != nullptr) owner->PostMessage(message, handle, 0);
}

}  // namespace

std::uint32_t Send(const Request& request, Window* owner, UINT message) {
  Client& client = TheClient();
  std::uint32_t handle = ++client.lastHandle;
  if (handle == 0) handle = ++client.lastHandle;

  const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
  QNetworkRequest req(url);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  req.setSslConfiguration(TlsConfiguration());
  for (const Header& h : request.headers) {
    req.setRawHeader(QByteArray::fromStdString(h.name), QByteArray::fromStdString(h.value));
  }
  const QByteArray body = QByteArray::fromStdString(request.body);
  QNetworkReply* reply = client.manager.sendCustomRequest(req, QByteArray::fromStdString(request.method), body);

  Pending& p = client.pending[handle];
  p.reply = reply;
  p.owner = owner;
  p.message = message;
  p.pin = request.pinnedSha256.empty() ? std::string() : tls::NormalizedPin(request.pinnedSha256);
  if (!url.isValid()) p.response.error = "the URL is malformed";  // Qt ends such a request by itself
  p.timer = new QTimer(&client.manager);
  p.timer->setSingleShot(true);
  p.timer->setInterval(static_cast<int>(request.timeoutMs));

  QObject::connect(p.timer, &QTimer::timeout, reply, [handle, reply] {
    auto it = TheClient().pending.find(handle);
    if (it == TheClient().pending.end()) return;
    it->second.response.timedOut = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [handle, reply] {
    auto it = TheClient().pending.find(handle);
    if (it == TheClient().pending.end()) return;
    std::string& kept = it->second.response.body;
    const QByteArray data = reply->readAll();
    if (kept.size() < kBodyLimit) {
      kept.append(data.constData(), std::min<std::size_t>(data.size(), kBodyLimit - kept.size()));
    }
  });
  // With a pin the fingerprint decides alone: the chain's and the name's errors
  // are ignored for the pinned certificate, and a certificate that the chain
  // accepts is still refused when it is not the pinned one.
  QObject::connect(reply, &QNetworkReply::sslErrors, reply, [handle, reply](const QList<QSslError>& errors) {
    auto it = TheClient().pending.find(handle);
    if (it == TheClient().pending.end()) return;
    Pending& pending = it->second;
    if (!pending.pin.empty() && PeerMatchesPin(reply, pending.pin)) {
      reply->ignoreSslErrors();
      return;
    }
    if (!pending.pin.empty()) {
      pending.pinRefused = true;
    } else {
      pending.response.error = "TLS: " + TlsErrorsText(errors, reply->url().host().toStdString());
    }
  });
  QObject::connect(reply, &QNetworkReply::encrypted, reply, [handle, reply] {
    auto it = TheClient().pending.find(handle);
    if (it == TheClient().pending.end()) return;
    if (!it->second.pin.empty() && !PeerMatchesPin(reply, it->second.pin)) {
      it->second.pinRefused = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [handle] { Finish(handle); });
  if (!request.pinnedSha256.empty() && p.pin.empty()) {
    p.response.error = "the pinned fingerprint is no SHA-256 fingerprint";
    reply->abort();  // finishes at once: nothing has been sent
    return handle;
  }
  p.timer->start();
  return handle;
}

std::optional<Response> TakeResponse(std::uint32_t handle) {
  Client& client = TheClient();
  auto it = client.ended.find(handle);
  if (it == client.ended.end()) return std::nullopt;
  Response response = std::move(it->second);
  client.ended.erase(it);
  return response;
}

void Cancel(std::uint32_t handle) {
  Client& client = TheClient();
  client.ended.erase(handle);
  auto it = client.pending.find(handle);
  if (it == client.pending.end()) return;
  QNetworkReply* reply = it->second.reply;
  QTimer* timer = it->second.timer;
  client.pending.erase(it);  // its finished signal now finds nothing
  timer->deleteLater();
  reply->abort();
  reply->deleteLater();
}

}  // namespace platform::http
