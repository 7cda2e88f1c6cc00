// A private temporary directory (mode 0700) removed with everything in it when
// the object goes; CurrentDirectory also makes it the current directory for its
// lifetime, since the program addresses its files relative to that.
#pragma once

#include <string>

namespace tests {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

class CurrentDirectory {
 public:
  CurrentDirectory();
  ~CurrentDirectory();
  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  std::string saved_;
};

// Whole-file helpers for fixtures.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// The path of name in the build tree's folder screenshots/, which it makes
// when missing: the tests' pictures of windows go there for a look.
std::string ScreenshotPath(const std::string& name);

}  // namespace tests
