#include "platform/tls_trust.h"

#include <cstdlib>
#include <mutex>

#include "platform/files.h"

namespace platform::tls {
namespace {

struct Setting {
  std::mutex mutex;
  std::string path;  // native, absolute
};

Setting& TheSetting() {
  static auto* setting = new Setting;  // never destroyed: TLS may run during the exit
  return *setting;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

void SetCaFileSetting(const std::string& cp932Name) {
  const std::string path = cp932Name.empty() ? std::string() : files::NativePath(files::FullPath(cp932Name));
  Setting& setting = TheSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  setting.path = path;
}

std::vector<std::string> ExtraCaFiles() {
  std::vector<std::string> files;
  if (std::string env = Env("TAVEK_TLS_CA_FILE"); !env.empty()) files.push_back(std::move(env));
  Setting& setting = TheSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  if (!setting.path.empty() && (files.empty() || files.front() != setting.path)) files.push_back(setting.path);
  return files;
}

}  // namespace platform::tls
