// What the TLS module (platform/tls/module/, libtavek-tls.so) provides: client
// connections on OpenSSL, which only a TLS session needs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tls.h"
#include "platform/tls/tls_channel.h"

namespace platform::tls {

struct TlsModule {
  // Channel::Create's connection, for options that it has checked: a pin in
  // its normal form (NormalizedPin), or else a server name; resume, when given,
  // is a connection that the module made.
  std::unique_ptr<Channel> (*create)(int fd, const TlsOptions& options, std::string* error, const Channel* resume);
  // Hands the module the program's source of extra CA files (platform/tls_trust.h).
  void (*setExtraCaFilesSource)(std::vector<std::string> (*source)());
};

}  // namespace platform::tls
