#include "settings/recipient_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "settings/line_list.h"
#include "settings/text_fields.h"

namespace settings {

using platform::files::File;
using platform::files::OpenMode;

std::optional<std::vector<std::string>> ReadRecipientList(std::string* error) {
  return ReadLineList(kRecipientFile, OpenMode::ReadWriteCreate, error);
}

bool AppendRecipient(std::string_view address, std::string* error) {
  return AppendLine(kRecipientFile, OpenMode::ReadWriteCreate, address, error);
}

bool DeleteRecipient(int selected, std::string* error, std::vector<std::string>* listed) {
  return DeleteLine(kRecipientFile, OpenMode::ReadWriteCreate, selected, error, listed);
}

namespace {

// The list as the mail session last read it, and the stamp of the file then:
// a session asks once per recipient, and the file is read again only when it
// has changed since (or its stamp cannot tell). Where each line starts and
// where a zero byte stands are found once per reading, so that a question costs
// the same for the first recipient and the thousandth.
struct ReadList {
  std::optional<platform::files::FileStamp> stamp;
  std::string text;
  std::vector<std::size_t> starts;  // of each '\n'-separated line
  std::size_t zero = std::string::npos;
};

}  // namespace

std::optional<std::string> ReadRecipientAt(int index, std::string* error) {
  static ReadList last;
  const std::optional<platform::files::FileStamp> stamp = platform::files::StampOf(kRecipientFile);
  if (!stamp || stamp->recent || stamp != last.stamp) {
    last.stamp.reset();
    File file = File::Open(kRecipientFile, OpenMode::ReadOnly, error);
    if (!file.IsOpen()) return std::nullopt;
    last.text = file.Read(kRecipientReadLimit);
    last.starts.assign(1, 0);
    for (std::size_t i = last.text.find('\n'); i != std::string::npos; i = last.text.find('\n', i + 1)) {
      last.starts.push_back(i + 1);
    }
    last.zero = last.text.find('\0');
    last.stamp = stamp;
  }
  const std::string& text = last.text;
  // A zero byte would end the list there and leave the recipients after it
  // without the mail: such a list is refused as a whole.
  if (last.zero != std::string::npos) {
    if (error != nullptr) {
      const auto zero = static_cast<std::ptrdiff_t>(last.zero);
      const auto line = std::count(text.begin(), text.begin() + zero, '\n') + 1;
      *error = platform::text::Tr("行 ") + std::to_string(line) +
               platform::text::Tr(" に 0 のバイトがあります。この行から後の宛先は読めません。");
    }
    return std::nullopt;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= last.starts.size()) return std::string();
  const std::size_t start = last.starts[static_cast<std::size_t>(index)];
  const std::size_t end = text.find('\n', start);
  const std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
  return GetField(line, '\r', 1);
}

}  // namespace settings
