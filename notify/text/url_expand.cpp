#include "notify/text/url_expand.h"

#include <cctype>
#include <cstring>

#include "notify/text/template_expand.h"
#include "notify/update/update_url.h"
#include "platform/text.h"

std::string ExpandUrlKeywords(std::string_view url, const TemplateValues& values) {
  const std::vector<KeywordValue> keywords = KeywordValues(values);
  std::string out;
  for (std::size_t i = 0; i < url.size();) {
    const auto b = static_cast<unsigned char>(url[i]);
    if (b == '%') {
      const KeywordValue* match = nullptr;
      for (const KeywordValue& k : keywords) {
        if (url.substr(i + 1, std::strlen(k.keyword)) == k.keyword) {
          match = &k;
          break;
        }
      }
      if (match != nullptr) {
        out += PercentEncode(platform::text::ToUtf8(match->value));
        i += 1 + std::strlen(match->keyword);
        continue;
      }
      // A percent-escape stays as it is; a lone "%" is meant as itself.
      const bool escape = i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) != 0 &&
                          std::isxdigit(static_cast<unsigned char>(url[i + 2])) != 0;
      out += escape ? "%" : "%25";
    } else if (b <= 0x20 || b >= 0x7F) {
      out += PercentEncode(url.substr(i, 1));
    } else {
      out += url[i];
    }
    ++i;
  }
  return out;
}
