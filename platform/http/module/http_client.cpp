// platform/http.h on Qt Network, in the HTTP module; its manager is made by
// the first request. Each request has a connection and a TLS context of its
// own: the manager's kept connections are dropped whenever no request is
// running. So every request's handshake is checked (name, pin) before anything
// is sent on it, nothing of one request's checks carries over to another (a
// kept connection, a resumed session), and the TLS sessions that a server hands
// out after each handshake (two tickets, with OpenSSL), which a kept
// connection's context gathers until they expire, do not make the resident
// grow with every request.
#include "platform/http/module/clients.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/http/module/qt_tls.h"
#include "platform/http/module/reply_end.h"
#include "platform/tls/certificate_text.h"

namespace platform::http::qt {

namespace {

struct Pending {
  QNetworkReply* reply = nullptr;
  QTimer* timer = nullptr;
  std::function<void(std::uint32_t)> onEnd;  // told of the end, with the handle
  std::string pin;       // normalized; empty: the chain and the name are verified
  Response response;
  qint64 received = 0;  // bytes of the body, those past kBodyLimit included
  bool pinRefused = false;
};

struct Client {
  QNetworkAccessManager manager;
  std::map<std::uint32_t, Pending> pending;
  std::map<std::uint32_t, Response> ended;
  std::uint32_t lastHandle = 0;
  unsigned started = 0;  // requests started, for a drop of the connections that waits
  unsigned tlsBuilds = 0;  // TlsConfigurationBuilds() at the last request
};

Client& TheClient() {
  static auto* client = new Client;  // lives as long as the process, like the socket table
  return *client;
}

std::string TlsErrorsText(const QList<QSslError>& errors, const std::string& host) {
  std::string text;
  for (const QSslError& e : errors) {
    const std::string one = CertificateProblem(e, host);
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

// The text of a transfer that broke off after the answer's headers had come.
std::string BrokenAnswerText(QNetworkReply* reply) {
  switch (reply->error()) {
    case QNetworkReply::RemoteHostClosedError: return "the answer was cut short: the server closed the connection";
    case QNetworkReply::ProtocolFailure: return "the answer's body is malformed";
    default: return "the answer broke off: " + NetworkErrorText(reply);
  }
}

// Drops the manager's kept connections once no request is running (see the
// top of the file), queued so that Qt has done with the reply that has just
// ended, and ahead of the owner's message, which may start the next request.
// After a failed request the connection is closed already, and the drop waits
// a little unless another request starts meanwhile: the HTTP thread, which ends
// with the drop, first finishes closing it (ended at once after a refused
// handshake, it would leave that connection's TLS objects behind).
void DropConnectionsWhenIdle(Client& client, bool failed) {
  constexpr int kSettleMs = 500;
  const unsigned started = client.started;
  QTimer::singleShot(failed ? kSettleMs : 0, &client.manager, [failed, started] {
    Client& c = TheClient();
    if (c.pending.empty() && (!failed || c.started == started)) c.manager.clearConnectionCache();
  });
}

void Finish(std::uint32_t handle) {
  Client& client = TheClient();
  auto it = client.pending.find(handle);
  if (it == client.pending.end()) return;
  Pending& p = it->second;
  QNetworkReply* reply = p.reply;
  Response response = std::move(p.response);
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const bool headersCame = status.isValid() && status.toInt() > 0;
  if (response.timedOut) {
    response.error = "no answer within " + std::to_string((p.timer->interval() + 999) / 1000) + " s";
  } else if (p.pinRefused || (!p.pin.empty() && status.isValid() && !PeerMatchesPin(reply, p.pin))) {
    // A connection shared with a request running beside this one has no
    // handshake of its own to check.
    response.error = tls::certificate_text::kPinMismatch;
  } else if (!response.error.empty()) {
    // Said already: a refused certificate, a malformed URL or pin.
  } else if (TransferFailed(reply)) {
    // An answer counts only once it has come whole, whatever its status.
    response.error = headersCame ? BrokenAnswerText(reply) : NetworkErrorText(reply);
  } else if (headersCame) {
    const QByteArray rest = reply->readAll();
    if (ShorterThanItsLength(reply, p.received + rest.size())) {
      response.error = "the answer was cut short: the server closed the connection";
    } else {
      response.status = status.toInt();
      response.location = reply->rawHeader("Location").toStdString();
      if (response.body.size() < kBodyLimit) {
        response.body.append(rest.constData(), std::min<std::size_t>(rest.size(), kBodyLimit - response.body.size()));
      }
    }
  } else {
    response.error = NetworkErrorText(reply);
  }
  if (!response.error.empty()) {
    response.status = 0;
    response.body.clear();
  }
  std::function<void(std::uint32_t)> onEnd = std::move(p.onEnd);
  p.timer->deleteLater();
  reply->deleteLater();
  client.pending.erase(it);
  DropConnectionsWhenIdle(client, !response.error.empty());
  client.ended[handle] = std::move(response);
  if (onEnd) onEnd(handle);
}

}  // namespace

std::uint32_t Send(const Request& request, const std::string& pin, std::function<void(std::uint32_t)> onEnd) {
  Client& client = TheClient();
  std::uint32_t handle = ++client.lastHandle;
  if (handle == 0) handle = ++client.lastHandle;

  const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
  QNetworkRequest req(url);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // HTTP/1.1 only: on HTTP/2 this Qt may send the request before an abort from
  // the encrypted signal (the check of the name or pin below) takes effect.
  req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  req.setSslConfiguration(TlsConfiguration());
  // A connection still kept from before a change of the trusted CAs would go
  // on with the configuration it was made with.
  if (const unsigned builds = TlsConfigurationBuilds(); builds != client.tlsBuilds) {
    client.manager.clearConnectionCache();
    client.tlsBuilds = builds;
  }
  req.setRawHeader("Accept-Encoding", "identity");  // reply_end.h says why; a header of the request's own wins
  for (const Header& h : request.headers) {
    req.setRawHeader(QByteArray::fromStdString(h.name), QByteArray::fromStdString(h.value));
  }
  const QByteArray body = QByteArray::fromStdString(request.body);
  ++client.started;
  QNetworkReply* reply = client.manager.sendCustomRequest(req, QByteArray::fromStdString(request.method), body);

  Pending& p = client.pending[handle];
  p.reply = reply;
  p.onEnd = std::move(onEnd);
  p.pin = pin;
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
    it->second.received += data.size();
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
  // After the handshake and before the request goes out (Qt waits for this
  // handler, and an abort here stops the request): the pin, or else the name
  // by the OpenSSL channel's rule, which Qt's own check is laxer than.
  QObject::connect(reply, &QNetworkReply::encrypted, reply, [handle, reply] {
    auto it = TheClient().pending.find(handle);
    if (it == TheClient().pending.end()) return;
    Pending& pending = it->second;
    if (!pending.pin.empty()) {
      if (!PeerMatchesPin(reply, pending.pin)) {
        pending.pinRefused = true;
        reply->abort();
      }
    } else if (!PeerIsFor(reply, reply->url().host())) {
      pending.response.error = "TLS: " + tls::certificate_text::NotFor(reply->url().host().toStdString());
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [handle] { Finish(handle); });
  if (!request.pinnedSha256.empty() && p.pin.empty()) {
    p.response.error = tls::certificate_text::kBadPin;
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
  DropConnectionsWhenIdle(client, true);
}

}  // namespace platform::http::qt
