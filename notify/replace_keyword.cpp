#include "notify/replace_keyword.h"

std::string ReplaceKeyword(std::string_view text, std::string_view value, std::string_view keyword) {
  std::string out;
  out.reserve(text.size());
  std::string candidate;
  bool inside = false;
  for (const char b : text) {
    if (!inside) {
      if (b == '%') {
        candidate.assign(1, b);
        inside = true;
      } else {
        out += b;
      }
      continue;
    }
    candidate += b;
    if (candidate.size() == keyword.size() + 1 && std::string_view(candidate).substr(1) == keyword) {
      out += value;
      inside = false;
    } else if (b == '\r') {
      out += candidate;
      inside = false;
    }
  }
  if (inside) out += candidate;
  return out;
}
