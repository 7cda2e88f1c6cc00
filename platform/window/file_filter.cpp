#include "platform/window/file_filter.h"

namespace platform {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The parts of text cut at sep, stepping over double-byte characters whole.
// The text after the last separator is a part only when it is not empty.
std::vector<std::string> SplitCp932(std::string_view text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      part += c;
      part += text[++i];
    } else if (c == sep) {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  const std::vector<std::string> parts = SplitCp932(filter, '|');
  std::vector<FileFilter> entries;
  for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
    FileFilter entry{parts[i], {}};
    for (std::string& p : SplitCp932(parts[i + 1], ';')) {
      if (!p.empty()) entry.patterns.push_back(std::move(p));
    }
    if (!entry.patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace platform
