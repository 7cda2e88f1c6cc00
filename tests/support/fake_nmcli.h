// A scripted NetworkManager for the lifetime of the object: the script
// tests/support/fake_nmcli installed as `nmcli` first on PATH, playing the world
// held in its scenario directory (profiles, active connections, the steps of an
// activation; see the script). Or, made with Missing, no nmcli on PATH at all.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tests {

class FakeNmcli {
 public:
  FakeNmcli();
  struct Missing {};
  explicit FakeNmcli(Missing);
  ~FakeNmcli();
  FakeNmcli(const FakeNmcli&) = delete;
  FakeNmcli& operator=(const FakeNmcli&) = delete;

  // Lines as nmcli prints them in terse mode: NAME:UUID:TYPE, and
  // NAME:UUID:TYPE:DEVICE:STATE for the active connections.
  void SetProfiles(const std::vector<std::string>& lines);
  void SetActive(const std::vector<std::string>& lines);
  // The steps of the next `connection up` ("device ttyUSB0 50", "connected", ...).
  void SetActivation(const std::vector<std::string>& steps);
  // Every command fails with the exit code and message, or hangs.
  void Fail(int exitCode, const std::string& message);
  void Stall();
  // Every reading of the profiles or the active connections answers only after
  // seconds (a slow NetworkManager).
  void Delay(double seconds);

  // The command lines run so far, and how many of them begin with prefix.
  std::vector<std::string> Calls() const;
  int CountCalls(const std::string& prefix) const;
  // Whether a `connection up` has ended.
  bool UpDone() const;

 private:
  void WriteLines(const std::string& name, const std::vector<std::string>& lines);

  TempDir dir_;
  std::string savedPath_;
  std::string savedDir_;
  bool hadDir_ = false;
};

}  // namespace tests
