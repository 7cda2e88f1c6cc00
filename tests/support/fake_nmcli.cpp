#include "support/fake_nmcli.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tests {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

FakeNmcli::FakeNmcli(Missing) : savedPath_(Env("PATH")) {
  hadDir_ = std::getenv("FAKE_NMCLI_DIR") != nullptr;
  savedDir_ = Env("FAKE_NMCLI_DIR");
  const std::string bin = dir_.file("bin");
  std::filesystem::create_directory(bin);
  setenv("PATH", bin.c_str(), 1);
  setenv("FAKE_NMCLI_DIR", dir_.path().c_str(), 1);
}

FakeNmcli::FakeNmcli() : FakeNmcli(Missing{}) {
  const std::string nmcli = dir_.file("bin/nmcli");
  std::filesystem::copy_file(TAVEK_SOURCE_DIR "/tests/support/fake_nmcli", nmcli);
  std::filesystem::permissions(nmcli, std::filesystem::perms::owner_all);
  setenv("PATH", (dir_.file("bin") + ":" + savedPath_).c_str(), 1);
}

FakeNmcli::~FakeNmcli() {
  setenv("PATH", savedPath_.c_str(), 1);
  if (hadDir_) {
    setenv("FAKE_NMCLI_DIR", savedDir_.c_str(), 1);
  } else {
    unsetenv("FAKE_NMCLI_DIR");
  }
}

void FakeNmcli::WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // A whole new file, so that a running script never reads half of it.
  WriteFile(dir_.file(name + ".new"), text);
  std::filesystem::rename(dir_.file(name + ".new"), dir_.file(name));
}

void FakeNmcli::SetProfiles(const std::vector<std::string>& lines) { WriteLines("profiles", lines); }
void FakeNmcli::SetActive(const std::vector<std::string>& lines) { WriteLines("active", lines); }
void FakeNmcli::SetActivation(const std::vector<std::string>& steps) { WriteLines("activation", steps); }

void FakeNmcli::Fail(int exitCode, const std::string& message) {
  WriteLines("fail", {std::to_string(exitCode) + " " + message});
}

void FakeNmcli::Stall() { WriteLines("stall", {}); }

void FakeNmcli::Delay(double seconds) { WriteLines("delay", {std::to_string(seconds)}); }

std::vector<std::string> FakeNmcli::Calls() const {
  std::vector<std::string> calls;
  std::istringstream in(ReadFile(dir_.file("calls")));
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  return calls;
}

int FakeNmcli::CountCalls(const std::string& prefix) const {
  int n = 0;
  for (const std::string& call : Calls()) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

bool FakeNmcli::UpDone() const { return std::filesystem::exists(dir_.file("up-done")); }

}  // namespace tests
