#include "notify/text/template_file.h"

#include <optional>

#include "notify/text/replace_keyword.h"
#include "notify/text/run_templates.h"
#include "notify/text/template_expand.h"
#include "platform/files.h"
#include "platform/text.h"

TemplateFile ReadTemplateFile(const std::string& name) {
  TemplateFile file;
  std::optional<std::string> bytes = platform::files::ReadAtMost(name, kTemplateReadLimit, &file.error);
  if (!bytes) {
    file.path = platform::files::FullPath(name);
    return file;
  }
  const bool cut = bytes->size() >= kTemplateReadLimit;
  const std::size_t zero = bytes->find('\0');
  if (zero != std::string::npos) bytes->resize(zero);
  file.read = true;
  file.encoding = DetectTextEncoding(*bytes, cut && zero == std::string::npos);
  file.bytes = std::move(*bytes);
  return file;
}

std::string EncodingLogLine(const std::string& name, const TemplateFile& file, bool forMail, std::size_t unmapped) {
  if (!IsUtf8(file.encoding)) return {};
  std::string line = name + ": " + EncodingName(file.encoding) +
                     (forMail ? " text, converted to Shift-JIS for the mail" : " page, sent as written");
  if (unmapped > 0) line += " (" + std::to_string(unmapped) + " characters without a Shift-JIS code became \"?\")";
  return line + ".\r\n";
}

std::string ExpandPage(const TemplateFile& file, const std::string& address, const std::string& ipv6Address) {
  if (!IsUtf8(file.encoding)) return ExpandTemplate(file.bytes, address, ipv6Address);
  // The passes of ExpandKeywords, each value (Shift-JIS) in UTF-8.
  std::string out = file.bytes;
  for (const KeywordValue& pass : KeywordValues(CurrentTemplateValues(address, ipv6Address))) {
    out = ReplaceKeyword(out, platform::text::ToUtf8(pass.value), pass.keyword);
  }
  return out;
}

std::string ExpandedUtf8Body(const TemplateFile& file, const TemplateValues& values) {
  if (!IsUtf8(file.encoding)) return platform::text::ToUtf8(ExpandKeywords(file.bytes, values));
  std::string out = file.encoding == TextEncoding::Utf8Bom ? file.bytes.substr(3) : file.bytes;
  for (const KeywordValue& pass : KeywordValues(values)) {
    out = ReplaceKeyword(out, platform::text::ToUtf8(pass.value), pass.keyword);
  }
  return out;
}

std::string MailTextInSjis(const TemplateFile& file, std::size_t* unmapped) {
  if (unmapped != nullptr) *unmapped = 0;
  if (!IsUtf8(file.encoding)) return file.bytes;
  return Utf8TextToSjis(file.bytes, unmapped);
}
