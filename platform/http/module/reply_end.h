// How a Qt Network reply of the module ended, for both clients.
#pragma once

#include <QNetworkReply>

namespace platform::http::qt {

// Whether the reply ended by a fault of the transfer (the connection, TLS, an
// answer cut short or malformed, its chunked encoding broken) rather than with
// a whole answer. Qt gives an answer of status 400 or more an error of its own
// too, once the whole answer has come: that one is no fault of the transfer.
bool TransferFailed(const QNetworkReply* reply);

}  // namespace platform::http::qt
