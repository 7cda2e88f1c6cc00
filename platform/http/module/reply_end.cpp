#include "platform/http/module/reply_end.h"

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
  return !(status >= 400 && IsStatusError(e));
}

}  // namespace platform::http::qt
