// How a Qt Network reply of the module ended, for both clients.
#pragma once

#include <QNetworkReply>

namespace platform::http::qt {

// Whether the reply ended by a fault of the transfer (the connection, TLS, an
// answer cut short or malformed, its chunked encoding broken) rather than with
// a whole answer. Qt gives an answer of status 400 or more an error of its own
// too, once the whole answer has come: that one is no fault of the transfer.
bool TransferFailed(const QNetworkReply* reply);

// Whether an answer of received body bytes is shorter than its Content-Length.
// Qt takes a connection that the server closes while the body is being read
// for the body's end when the close comes on its own, after the bytes that
// came before it. Counted before any decoding: the requests ask for no content
// coding (Accept-Encoding: identity) unless they name one themselves, which Qt
// then leaves undecoded too.
bool ShorterThanItsLength(const QNetworkReply* reply, qint64 received);

}  // namespace platform::http::qt
