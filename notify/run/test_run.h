// A test of one publishing step with settings that are not saved: the FTP
// session logs in, changes to the directory and quits; the mail session
// greets, secures the connection, logs in and quits after "RSET"; an entry
// of the update list is sent alone (a plain URL only once the user has agreed:
// a kind that can look without changing looks instead). The test owns its
// step and its own window for the server connection; its host shows the log
// and hears its end as a run's end (kind 1, the step's failure causes;
// RESULT_NOTHING_SENT when nothing was tried). The step's time-out is the run's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notify/address/public_address.h"
#include "notify/run/publish_step.h"
#include "settings/main_settings.h"

class TransferHost;
class StepMessages;

enum class TestTarget { Ftp, Mail, Url };

// "ftp", "mail" or "url"; nullopt for any other word.
std::optional<TestTarget> TestTargetOf(const std::string& word);

class TestRun : private StepOwner {
 public:
  // Asks the user (CP932 text) whether an update may be sent; true to send.
  using Confirm = std::function<bool(const std::string& question)>;

  // entry: the update list's entry (from 1) for a URL test.
  TestRun(TransferHost& host, TestTarget target, int entry = 0);
  ~TestRun() override;
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  // Starts the test; the host hears its end, which may come at once.
  void Start(const MainSettings& settings, const Confirm& confirm);
  // The user's cancel: what the step holds open is closed; the test ends as cancelled.
  void Cancel();
  // TIMER_TRANSFER_TIMEOUT of the test's host.
  void OnTimeout();
  bool Active() const { return active_; }
  // The failure causes of the ended test (0: it succeeded).
  int Result() const { return result_; }

 private:
  const RunValues& Values() const override { return values_; }
  void ReadControls() override {}
  void StepEnded(PublishStep& step, int outcome, bool serverNotFound) override;
  void UpdateEnded(const UpdateOutcome& outcome) override;

  void StartStep();
  void End(int flags);

  TransferHost& host_;
  TestTarget target_;
  int entry_;
  MainSettings settings_;
  std::vector<std::unique_ptr<PublishStep>> steps_;  // the one step
  std::unique_ptr<StepMessages> messages_;
  RunValues values_;
  PublicAddressLookup publicLookup_;
  bool active_ = false;
  int result_ = 0;
};
