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

namespace {

// The entries that a reader of text (the file's first kLineListReadLimit bytes) sees.
std::vector<std::string> Entries(std::string_view text) {
  std::vector<std::string> entries;
  for (std::string_view line : ListedLines(text)) entries.push_back(GetField(line, '\r', 1));
  return entries;
}

}  // namespace

std::optional<std::vector<std::string>> ReadLineList(const char* file, OpenMode mode, std::string* error) {
  File f = File::Open(file, mode, error);
  if (!f.IsOpen()) return std::nullopt;
  return Entries(f.Read(kLineListReadLimit));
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

bool DeleteLine(const char* file, OpenMode mode, int selected, std::string* error,
                std::vector<std::string>* listed) {
  std::string text;
  {
    File f = File::Open(file, mode, error);
    if (!f.IsOpen()) return false;
    text = f.Read(std::string::npos);
  }
  // The entries are those the readers see (the first kLineListReadLimit bytes,
  // up to the first empty line); only the selected one goes. Whatever follows
  // the list, or lies past the readers' limit, stays as it is, even where the
  // deletion brings it within the limit: the caller is told the new list.
  const std::string_view head = std::string_view(text).substr(0, kLineListReadLimit);
  const std::vector<std::string_view> lines = ListedLines(head);
  std::string content;
  content.reserve(text.size());
  std::size_t kept = 0;  // the end of what has been copied
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t start = static_cast<std::size_t>(lines[i].data() - text.data());
    // The line as it is in the whole file, with its line end.
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    content.append(text, kept, start - kept);
    if (static_cast<int>(i) != selected) {
      content.append(text, start, end - start);
      if (text[end - 1] != '\n') content += '\n';  // each kept line ends with LF
    }
    kept = end;
  }
  content.append(text, kept, std::string::npos);
  if (!platform::files::ReplaceContents(file, content, mode, error)) {
    if (error != nullptr && error->empty()) *error = std::string("cannot rewrite ") + file;
    return false;
  }
  if (listed != nullptr) *listed = Entries(std::string_view(content).substr(0, kLineListReadLimit));
  return true;
}

}  // namespace settings
