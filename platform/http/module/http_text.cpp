// HttpGetText in the HTTP module: Qt Network on the calling worker thread, a
// manager and an event loop of its own for the one request.
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/http/http_module.h"
#include "platform/http/module/clients.h"
#include "platform/http/module/qt_tls.h"
#include "platform/http/module/reply_end.h"
#include "platform/tls/certificate_text.h"

namespace platform::http::qt {
namespace {

// The log is English (and CP932): Qt's own texts may be translated, so the
// causes are named here.
std::string NetworkProblem(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError: return "connection refused";
    case QNetworkReply::RemoteHostClosedError: return "the server closed the connection";
    case QNetworkReply::HostNotFoundError: return "host not found";
    case QNetworkReply::SslHandshakeFailedError: return "TLS handshake failed";
    case QNetworkReply::TooManyRedirectsError: return "too many redirects";
    case QNetworkReply::InsecureRedirectError: return "redirected from https to http";
    case QNetworkReply::ProtocolFailure: return "malformed answer";
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError: return "no network";
    default: return "network error " + std::to_string(static_cast<int>(e));
  }
}

}  // namespace

HttpText GetText(const std::string& url, int timeoutMs, std::size_t maxBytes, const std::string& pin) {
  HttpText result;
  const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = target.scheme().toLower();
  if (!target.isValid() || target.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    result.error = "not an http:// or https:// URL";
    return result;
  }
  if (pin == kMalformedPin) {
    result.error = tls::certificate_text::kBadPin;
    return result;
  }
  QNetworkAccessManager manager;
  QNetworkRequest request(target);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(3);
  // HTTP/1.1 only, as platform/http/module/http_client.cpp says why.
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setSslConfiguration(TlsConfiguration());
  request.setRawHeader("Accept", "text/plain");
  request.setRawHeader("Accept-Encoding", "identity");  // reply_end.h says why
  QNetworkReply* reply = manager.get(request);

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  bool tooLong = false;
  std::string certificate;
  // With a pin the fingerprint decides alone, as for the update requests.
  QObject::connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>& errors) {
    if (!pin.empty()) {
      if (PeerMatchesPin(reply, pin)) {
        reply->ignoreSslErrors();
      } else if (certificate.empty()) {
        certificate = tls::certificate_text::kPinMismatch;
      }
      return;
    }
    if (!errors.isEmpty() && certificate.empty()) {
      certificate = CertificateProblem(errors.first(), target.host().toStdString());
    }
  });
  // The name by the OpenSSL channel's rule, before the request goes out; a
  // redirect's target against its own host.
  QString host = target.host();
  QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& to) {
    if (!to.host().isEmpty()) host = to.host();
  });
  QObject::connect(reply, &QNetworkReply::encrypted, &loop, [&] {
    if (!pin.empty()) {
      if (!PeerMatchesPin(reply, pin)) {
        if (certificate.empty()) certificate = tls::certificate_text::kPinMismatch;
        reply->abort();
      }
      return;
    }
    if (certificate.empty() && !PeerIsFor(reply, host)) {
      certificate = tls::certificate_text::NotFor(host.toStdString());
      reply->abort();
    }
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
    if (static_cast<std::size_t>(received) > maxBytes) {
      tooLong = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  if (!reply->isFinished()) loop.exec();

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (timedOut) {
    result.error = "no answer within " + std::to_string(timeoutMs) + " ms";
  } else if (tooLong) {
    result.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
  } else if (!certificate.empty()) {
    result.error = certificate;
  } else if (TransferFailed(reply)) {
    // An answer counts only once it has come whole.
    const std::string problem = NetworkProblem(reply->error());
    result.error = status == 0 ? problem : "the answer broke off: " + problem;
  } else if (status != 200) {
    result.error = "HTTP status " + std::to_string(status);
  } else {
    const QByteArray body = reply->readAll();
    if (ShorterThanItsLength(reply, body.size())) {
      result.error = "the answer broke off: the server closed the connection";
    } else if (static_cast<std::size_t>(body.size()) > maxBytes) {
      result.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
    } else {
      result.ok = true;
      result.body = body.toStdString();
    }
  }
  delete reply;
  return result;
}

}  // namespace platform::http::qt
