// The checks of a TLS connection's options, and the connection from the TLS
// module, loaded with the first one.
#include "platform/tls/tls_channel.h"

#include <cctype>

#include "platform/system/module_loader.h"
#include "platform/tls.h"
#include "platform/tls/certificate_text.h"
#include "platform/tls/tls_module.h"
#include "platform/tls_trust.h"

namespace platform::tls {

std::string NormalizedPin(const std::string& pin) {
  std::string out;
  for (const char c : pin) {
    if (c == ':') continue;
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return {};
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out.size() == 64 ? out : std::string();
}

std::unique_ptr<Channel> Channel::Create(int fd, const TlsOptions& options, std::string* error,
                                         const Channel* resume) {
  TlsOptions checked = options;
  if (!options.pinnedSha256.empty()) {
    checked.pinnedSha256 = NormalizedPin(options.pinnedSha256);
    if (checked.pinnedSha256.empty()) {
      *error = certificate_text::kBadPin;
      return nullptr;
    }
  } else if (options.serverName.empty()) {
    *error = "no server name to verify the certificate against";
    return nullptr;
  }
  const TlsModule* module = modules::Load<TlsModule>("tls");
  if (module == nullptr) {
    *error = "TLS is not available: its module is not installed";
    return nullptr;
  }
  module->setExtraCaFilesSource(&ExtraCaFiles);
  return module->create(fd, checked, error, resume);
}

}  // namespace platform::tls

namespace platform {

bool IsSha256Pin(const std::string& pin) { return !tls::NormalizedPin(pin).empty(); }

}  // namespace platform
