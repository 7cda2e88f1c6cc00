// TLS on the program's own sockets (client side): a handshake started on a
// connected socket, after which send and recv on that socket carry plaintext
// through TLS with the same semantics as before (asynchronous sockets post
// FD_READ when plaintext waits and keep the tail of a send; blocking calls wait
// dispatching messages, and a cancel or the socket's close ends the wait).
// TLS 1.2 at least, the system's trust store, the server's name (or address)
// verified, or instead an optional pinned SHA-256 certificate fingerprint for a
// self-signed server; a connection may resume the session of another one.
#pragma once

#include <string>

#include "platform/sockets.h"

namespace platform {

// The event (low word of the message's lParam) that an asynchronous socket
// posts to its owner when its handshake has ended: error 0 when the connection
// is secured, otherwise non-zero (TlsError then says why). Posted whatever the
// event mask of WSAAsyncSelect.
constexpr long kFdTls = 0x100;

struct TlsOptions {
  // The server's host name (sent as SNI and verified against the certificate)
  // or its dotted address (verified as an IP address).
  std::string serverName;
  // When set (hexadecimal, colons allowed, any case): the certificate must have
  // this SHA-256 fingerprint, which replaces the chain and name checks.
  std::string pinnedSha256;
  // When set: a socket whose TLS is up (an FTPS control connection); this
  // connection offers to resume its session, as FTPS data connections must.
  SOCKET resumeSessionOf = INVALID_SOCKET;
};

// Whether pin is a SHA-256 fingerprint as TlsOptions::pinnedSha256 takes it.
bool IsSha256Pin(const std::string& pin);

// Starts the client handshake on s. An asynchronous socket (WSAAsyncSelect)
// returns 0 at once; while the handshake runs it posts no FD_READ or FD_WRITE,
// and its end is posted as kFdTls. It may be called before the connection has
// come up (right after connect): the handshake then starts when it has. A
// blocking socket waits (dispatching messages) until the handshake has ended:
// 0 when secured, SOCKET_ERROR otherwise. SOCKET_ERROR at once when s is no
// socket or TLS cannot be set up.
int StartTls(SOCKET s, const TlsOptions& options);

// Why the handshake on s failed, in English for the log: "certificate has
// expired", "certificate is not for <name>", "certificate issuer is unknown",
// "certificate does not match the pinned fingerprint", "server offers no TLS
// 1.2 or later", the connection's end, ...; empty when it did not fail.
std::string TlsError(SOCKET s);

// Whether s carries TLS (its handshake has succeeded).
bool IsTlsActive(SOCKET s);
// Whether the handshake on s resumed the session it offered (resumeSessionOf).
bool IsTlsResumed(SOCKET s);

// More of the same service:
// - Exactly one kFdTls follows a StartTls that returned 0, unless the socket is
//   closed first (closing it during the handshake, as a time-out does, ends the
//   handshake silently). A connect that fails posts FD_CONNECT with its error
//   and then kFdTls with an error too.
// - What an asynchronous socket sends during its handshake is kept and goes out
//   through TLS once the handshake has succeeded; it is dropped when it fails.
// - Once StartTls has been called nothing goes in clear: after a failed or
//   cancelled handshake (or a StartTls that failed at once) send and recv fail
//   with WSAECONNABORTED. StartTls fails with WSAEINPROGRESS while the tail of
//   an earlier clear send is still going out, and with WSAEINVAL when s has
//   started TLS before or is asynchronous without an owner to tell.
// - The peer's close_notify reads as the end of the stream (recv 0); an end of
//   the connection without it is an error (WSAECONNRESET), since the stream may
//   have been cut short. shutdown (SD_SEND, SD_BOTH) and closesocket send our
//   close_notify first.
// - The environment variable TAVEK_TLS_CA_FILE, when set, names a PEM file of
//   certificate authorities trusted in addition to the system's (read by each
//   StartTls; tests use it for their own CA).

}  // namespace platform
