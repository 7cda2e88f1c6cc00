#include "platform/autostart.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/system/posix_io.h"
#include "platform/text.h"
#include "platform/translate.h"

namespace platform::autostart {
namespace {

std::string Directory() {
  const std::string base = posix_io::ConfigHome();
  return base.empty() ? std::string() : base + "/autostart";
}

bool Fail(std::string* error, std::string_view what, const std::string& path, int errnum) {
  if (error != nullptr) {
    *error = text::Tr(what) + text::FromUtf8(path);
    if (errnum != 0) *error += " (" + posix_io::ErrorText(errnum) + ")";
  }
  return false;
}

}  // namespace

std::string EntryPath() {
  const std::string dir = Directory();
  return dir.empty() ? std::string() : dir + "/tavek.desktop";
}

std::string EntryText() {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=TAVEK\n"
         "Exec=tavek --desktop\n"
         "Icon=tavek\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool IsEnabled() {
  const std::string path = EntryPath();
  struct stat st;
  // lstat does not follow links, so an entry that is a dangling link still counts as enabled.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool Enable(std::string* error) {
  const std::string dir = Directory();
  if (dir.empty()) return Fail(error, "ホームディレクトリが見つかりません。", "", 0);
  if (const int err = posix_io::MakeDirectories(dir); err != 0) return Fail(error, "フォルダを作成できません: ", dir, err);

  const std::string path = dir + "/tavek.desktop";
  if (const int err = posix_io::ReplaceWhole(path, EntryText(), 0644); err != 0) {
    return Fail(error, "ファイルに書き込めません: ", path, err);
  }
  return true;
}

bool Disable(std::string* error) {
  const std::string path = EntryPath();
  if (path.empty()) return true;
  // An entry that is already gone is the state asked for, so ENOENT is a success.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(error, "ファイルを削除できません: ", path, errno);
  return true;
}

}  // namespace platform::autostart
