#include "settings/update_list.h"

#include <algorithm>

#include "platform/files.h"
#include "settings/line_list.h"

namespace settings {

using platform::files::OpenMode;

std::optional<std::vector<std::string>> ReadUpdateList(std::string* error) {
  if (!platform::files::StampText(kUpdateFile)) return std::vector<std::string>{};
  return ReadLineList(kUpdateFile, OpenMode::ReadOnly, error);
}

bool AppendUpdateEntry(std::string_view entry, std::string* error) {
  return AppendLine(kUpdateFile, OpenMode::ReadWriteCreatePrivate, entry, error);
}

bool DeleteUpdateEntry(int selected, std::string* error, std::vector<std::string>* listed) {
  return DeleteLine(kUpdateFile, OpenMode::ReadWriteCreatePrivate, selected, error, listed);
}

std::optional<std::vector<std::string>> ReadUpdateListForRun(std::string* error) {
  std::optional<std::vector<std::string>> entries = ReadUpdateList(error);
  // As for the mail's recipients, a line that holds only its CR ends the list too.
  if (entries) {
    const auto empty = std::find(entries->begin(), entries->end(), std::string());
    entries->erase(empty, entries->end());
  }
  return entries;
}

}  // namespace settings
