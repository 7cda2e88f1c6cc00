// The profile functions on a settings file: sections in square brackets,
// key=value lines, every value text.
//
// Reading: section and key names compare without regard to case and without the
// blanks around them; the first occurrence of a key (in file order, over all
// sections of that name) wins; blanks around a value are dropped, and a value
// enclosed in a matching pair of single or double quotes loses them. A missing
// file, section or key gives the default.
//
// Writing: a key present is changed in place, a missing key is appended at the end
// of its section, a missing section at the end of the file; every other line is
// kept byte for byte. New lines end with CR LF. The file is replaced atomically
// (a temporary file beside it, then a rename), so a failed or interrupted write
// leaves the old file as it was. The temporary file has a fixed name beside the
// file (".TAVEK.INI.tmp"); one left by a killed write is removed by the next.
// A read-only file is not written. A value with blanks at either end, or
// enclosed in a pair of quotes, is written enclosed in double quotes, so that it
// reads back as it was given.
//
// File names are CP932 and may be written the platform's way (".\\TAVEK.INI");
// they resolve against the current directory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <span>
#include <string_view>

namespace platform {

// The value of key in section, cut to size - 1 bytes (size 0 gives ""). The
// default loses its trailing blanks.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t size,
                                    std::string_view fileName);

// The value read as a number: decimal, or hexadecimal after "0x"; the digits up to
// the first other character count ("102abc" gives 102); text without leading
// digits gives 0; a negative value gives 0. A missing key, or a key with an empty
// value, gives the default.
unsigned int GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  int defaultValue, std::string_view fileName);

// Writes key=value into section. Returns false when the file could not be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view fileName);

// While one lives, this thread's reads take each settings file as it was at
// its first read in the scope (one read of the file instead of one per key);
// a write through this thread drops what was kept of that file. For loading
// all the settings at once.
class ProfileReadScope {
 public:
  ProfileReadScope();
  ~ProfileReadScope();
  ProfileReadScope(const ProfileReadScope&) = delete;
  ProfileReadScope& operator=(const ProfileReadScope&) = delete;

 private:
  bool outermost_;  // a scope inside another keeps the outer one's files
};

struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Writes every entry, in order, with the result that one WritePrivateProfileString
// per entry would give, as one replace of the file: either all of them are in
// the file afterwards or none is. Returns false when the file could not be written.
bool WritePrivateProfileStrings(std::span<const ProfileEntry> entries, std::string_view fileName);

namespace profile_test {
// Called after the temporary file is complete and before it is renamed over the
// settings file; returning false makes the write fail there. For tests only.
void SetBeforeRenameHook(std::function<bool()> hook);
}  // namespace profile_test

}  // namespace platform
