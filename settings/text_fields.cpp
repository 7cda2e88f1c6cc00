#include "settings/text_fields.h"

std::string GetField(std::string_view text, char delimiter, int n) {
  if (n <= 0) return {};
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t pos = text.find(delimiter, start);
    if (pos == std::string_view::npos) return {};
    start = pos + 1;
  }
  const std::size_t end = text.find(delimiter, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}
