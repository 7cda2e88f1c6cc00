#include "settings/line_list.h"

#include <utility>

#include "settings/text_fields.h"

namespace settings {

using platform::files::File;
using platform::files::OpenMode;

namespace {

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

// Walked in one pass rather than by GetField per line, which would rescan.
std::vector<std::string_view> ListedLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.empty()) break;
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadLineList(const char* file, OpenMode mode, std::string* error) {
  File f = File::Open(file, mode, error);
  if (!f.IsOpen()) return std::nullopt;
  const std::string text = f.Read(kLineListReadLimit);
  std::vector<std::string> entries;
  for (std::string_view line : ListedLines(text)) entries.push_back(GetField(line, '\r', 1));
  return entries;
}

bool AppendLine(const char* file, OpenMode mode, std::string_view entry, std::string* error) {
  File f = File::Open(file, mode, error);
  if (!f.IsOpen()) return false;
  // A last line without its line end gets one first, so that the new entry does
  // not run into the one before it.
  const std::optional<char> last = f.LastByte();
  std::string line = last && *last != '\n' ? "\r\n" : "";
  line += entry;
  line += "\r\n";
  if (!f.SeekToEnd() || !f.Write(line)) {
    SetError(error, std::string("cannot write to ") + file);
    return false;
  }
  return true;
}

bool DeleteLine(const char* file, OpenMode mode, int selected, std::string* error) {
  File f = File::Open(file, mode, error);
  if (!f.IsOpen()) return false;
  const std::string text = f.Read(kLineListReadLimit);
  std::string content;
  const std::vector<std::string_view> lines = ListedLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (static_cast<int>(i) == selected) continue;
    content += lines[i];
    content += '\n';
  }
  if (!f.Truncate() || !f.Write(content)) {
    SetError(error, std::string("cannot rewrite ") + file);
    return false;
  }
  return true;
}

}  // namespace settings
