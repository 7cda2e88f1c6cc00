#include "settings/update_list.h"

#include "platform/files.h"
#include "settings/line_list.h"

namespace settings {

using platform::files::OpenMode;

std::optional<std::vector<std::string>> ReadUpdateList(std::string* error) {
  return ReadLineList(kUpdateFile, OpenMode::ReadWriteCreatePrivate, error);
}

bool AppendUpdateEntry(std::string_view entry, std::string* error) {
  return AppendLine(kUpdateFile, OpenMode::ReadWriteCreatePrivate, entry, error);
}

bool DeleteUpdateEntry(int selected, std::string* error) {
  return DeleteLine(kUpdateFile, OpenMode::ReadWriteCreatePrivate, selected, error);
}

std::optional<std::vector<std::string>> ReadUpdateListForRun(std::string* error) {
  if (!platform::files::FileStamp(kUpdateFile)) return std::vector<std::string>{};
  return ReadLineList(kUpdateFile, OpenMode::ReadOnly, error);
}

}  // namespace settings
