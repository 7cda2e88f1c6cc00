// The TLS side of one socket (internal to platform/): an OpenSSL client
// connection on the socket's non-blocking descriptor. It never waits: each call
// does what the descriptor allows and says what it needs next, and the socket
// table (platform/sockets/async_socket.cpp) waits for that readiness in its own
// way (notifiers for an asynchronous socket, the blocking-call loop otherwise).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/tls.h"

namespace platform::tls {

enum class Io {
  Done,       // the step has completed (for Read and Write: some bytes moved)
  WantRead,   // call again once the descriptor is readable
  WantWrite,  // call again once the descriptor is writable
  Closed,     // the peer ended the stream with a close_notify
  Failed,     // the connection is unusable; Errno() says how
};

// Made by the TLS module (platform/tls/module/, libtavek-tls.so: OpenSSL),
// loaded with the first TLS connection.
class Channel {
 public:
  // A client connection on fd for options; nullptr with *error set when the
  // options cannot be used (no name to verify, a malformed fingerprint), the
  // module is not installed or OpenSSL cannot be set up.
  // resume (when given): the connection whose session this one offers to resume.
  static std::unique_ptr<Channel> Create(int fd, const TlsOptions& options, std::string* error,
                                         const Channel* resume = nullptr);
  Channel() = default;
  virtual ~Channel() = default;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // One step of the handshake; after Failed, Error() says why.
  virtual Io Handshake() = 0;
  // Plaintext out: *n bytes of data taken (Done). A call after WantRead or
  // WantWrite must offer the same bytes again at the start of data.
  virtual Io Write(const char* data, std::size_t len, std::size_t* n) = 0;
  // Plaintext in: *n bytes into buf (Done).
  virtual Io Read(char* buf, std::size_t len, std::size_t* n) = 0;
  // Whether received bytes wait inside the connection (the descriptor may then
  // not be readable although Read has data to give).
  virtual bool HasPending() const = 0;
  // Whether the handshake resumed the offered session.
  virtual bool Resumed() const = 0;
  // Sends our close_notify once, without waiting for the peer's.
  virtual void SendCloseNotify() = 0;

  // Why the handshake failed, in English for the log.
  const std::string& Error() const { return error_; }
  // The errno that describes a failure: the system's own, ECONNRESET for a
  // connection that ended without close_notify, ECONNABORTED for a TLS failure.
  int Errno() const { return errno_; }

  protected:
  std::string error_;
  int errno_ = 0;
};

// The fingerprint as 64 lower-case hexadecimal digits (colons dropped); empty
// when it is no SHA-256 fingerprint.
std::string NormalizedPin(const std::string& pin);

}  // namespace platform::tls
