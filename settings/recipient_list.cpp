#include "settings/recipient_list.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/text.h"
#include "settings/text_fields.h"
#include "platform/files.h"

namespace settings {

namespace {

using platform::files::File;
using platform::files::OpenMode;

// The listed lines of text, whole: line k is GetField(text, '\n', k) for
// k = 1, 2, ..., up to the first empty one (the end of the text counts as empty).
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

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::optional<std::vector<std::string>> ReadRecipientList(std::string* error) {
  File file = File::Open(kRecipientFile, OpenMode::ReadWriteCreate, error);
  if (!file.IsOpen()) return std::nullopt;
  const std::string text = file.Read(kRecipientReadLimit);
  std::vector<std::string> addresses;
  for (std::string_view line : ListedLines(text)) addresses.push_back(GetField(line, '\r', 1));
  return addresses;
}

bool AppendRecipient(std::string_view address, std::string* error) {
  File file = File::Open(kRecipientFile, OpenMode::ReadWriteCreate, error);
  if (!file.IsOpen()) return false;
  // A last line without its line end gets one first, so that the new address does
  // not run into the address before it.
  const std::optional<char> last = file.LastByte();
  std::string line = last && *last != '\n' ? "\r\n" : "";
  line += address;
  line += "\r\n";
  if (!file.SeekToEnd() || !file.Write(line)) {
    SetError(error, "cannot write to MAIL.LST");
    return false;
  }
  return true;
}

bool DeleteRecipient(int selected, std::string* error) {
  File file = File::Open(kRecipientFile, OpenMode::ReadWriteCreate, error);
  if (!file.IsOpen()) return false;
  const std::string text = file.Read(kRecipientReadLimit);
  std::string content;
  const std::vector<std::string_view> lines = ListedLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (static_cast<int>(i) == selected) continue;
    content += lines[i];
    content += '\n';
  }
  if (!file.Truncate() || !file.Write(content)) {
    SetError(error, "cannot rewrite MAIL.LST");
    return false;
  }
  return true;
}

// The list as the mail session last read it, and the stamp of the file then:
// a session asks once per recipient, and the file is read again only when it
// has changed since (or its stamp cannot tell).
struct ReadList {
  std::optional<platform::files::FileStamp> stamp;
  std::string text;
};

std::optional<std::string> ReadRecipientAt(int index, std::string* error) {
  static ReadList last;
  const std::optional<platform::files::FileStamp> stamp = platform::files::StampOf(kRecipientFile);
  if (!stamp || stamp->recent || stamp != last.stamp) {
    last.stamp.reset();
    File file = File::Open(kRecipientFile, OpenMode::ReadOnly, error);
    if (!file.IsOpen()) return std::nullopt;
    last.text = file.Read(kRecipientReadLimit);
    last.stamp = stamp;
  }
  const std::string& text = last.text;
  // A zero byte would end the list there and leave the recipients after it
  // without the mail: such a list is refused as a whole.
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) {
    if (error != nullptr) {
      const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n') + 1;
      *error = platform::text::Sjis("行 ") + std::to_string(line) +
               platform::text::Sjis(" に 0 のバイトがあります。この行から後の宛先は読めません。");
    }
    return std::nullopt;
  }
  if (index < 0 || index == std::numeric_limits<int>::max()) return std::string();
  return GetField(GetField(text, '\n', index + 1), '\r', 1);
}

}  // namespace settings
