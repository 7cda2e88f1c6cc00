#include "notify/address/ipv6_use.h"

#include <optional>
#include <string>
#include <vector>

#include "notify/text/run_templates.h"
#include "notify/update/update_entry.h"
#include "platform/files.h"
#include "settings/text_fields.h"
#include "settings/update_list.h"

namespace {

constexpr const char kKeyword[] = "%IPV6ADDRESS%";

bool FileUsesIpv6(const std::string& name) {
  if (name.empty()) return false;
  const std::optional<std::string> bytes = platform::files::ReadAtMost(name, kTemplateReadLimit, nullptr);
  return bytes && bytes->find(kKeyword) != std::string::npos;
}

bool UpdateListUsesIpv6() {
  const std::optional<std::vector<std::string>> lines = settings::ReadUpdateListForRun(nullptr);
  if (!lines) return false;
  for (const std::string& line : *lines) {
    UpdateEntryError error{};
    const std::optional<UpdateEntry> entry = ParseUpdateEntry(line, &error);
    if (!entry) continue;
    if (entry->url.find(kKeyword) != std::string::npos || FileUsesIpv6(entry->bodyFile)) return true;
    // Cloudflare and RFC 2136 entries that keep an AAAA record.
    if (entry->kind != UpdateKindId::Url && entry->types != RecordTypes::A) return true;
    for (const std::string& header : entry->headers) {
      if (header.find(kKeyword) != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace

bool StartTemplatesUseIpv6(const MainSettings& settings) {
  if (settings.m_bFtp == 1) {
    const std::string& list = HtmlListOfKind(settings, 1);
    for (int k = 1;; ++k) {
      const std::string name = GetField(list, ';', k);
      if (name.empty()) break;
      if (FileUsesIpv6(name)) return true;
    }
  }
  if (settings.m_bMail == 1 && FileUsesIpv6(MailTextOfKind(settings, 1))) return true;
  return settings.m_bUrl == 1 && UpdateListUsesIpv6();
}
