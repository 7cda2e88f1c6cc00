// A directory of a benchmark's own, made current for as long as the object
// lives, with XDG_CONFIG_HOME there too (the key file of the protected
// passwords goes nowhere else).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class BenchDir {
 public:
  BenchDir() {
    char pattern[] = "/tmp/tavek-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~BenchDir() {
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(path_);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

 private:
  std::string path_;
  std::filesystem::path saved_;
};
