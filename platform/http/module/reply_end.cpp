/*
 * Tells whether a finished Qt reply brought a whole answer, whatever its status. Qt reports a 404
 * and a lost connection through the same error value, so one check separates the two. The other
 * compares the bytes received with the announced length, to find a body that was cut short.
 */
#include "platform/http/module/reply_end.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QVariant>

namespace platform::http::qt {

namespace {

// The errors that Qt derives from an answer's status (400 and above), and
// from nothing else.
bool IsStatusError(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError: return true;
    default: return false;
  }
}

}  // namespace

bool TransferFailed(const QNetworkReply* reply) {
  const QNetworkReply::NetworkError e = reply->error();
  if (e == QNetworkReply::NoError) return false;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Both conditions are needed. A 404 with ContentNotFoundError is an answer, but a 503 whose
  // connection broke carries another error and has failed. Without any status the attribute reads
  // as 0, which also counts as failed.
  return !(status >= 400 && IsStatusError(e));
}

bool ShorterThanItsLength(const QNetworkReply* reply, qint64 received) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->operation() == QNetworkAccessManager::HeadOperation || status == 204 || status == 304 ||
      (status >= 100 && status < 200)) {
    return false;  // no body, whatever the length says
  }
  bool ok = false;
  const qint64 length = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
  // A missing or unreadable length leaves ok false and proves nothing. With a length of 100, 40
  // bytes are too few and 100 are enough.
  return ok && received < length;
}

}  // namespace platform::http::qt
