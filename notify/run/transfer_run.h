// One transfer run: its start with the early endings, the public address when
// it is the one published, then its publishing steps in the list's order (FTP,
// mail, URL updates), each handing over to the next when it ends or is
// cancelled, and the report of the result. The run owns its state, its steps
// and the message window that receives the server connection's replies and
// lookups; it is told the settings it runs with at its start.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "notify/address/public_address.h"
#include "notify/result_flags.h"
#include "notify/run/publish_step.h"
#include "settings/main_settings.h"

class TransferHost;
class RunListener;
class StepMessages;

class TransferRun : private StepOwner {
 public:
  explicit TransferRun(TransferHost& host);
  ~TransferRun() override;
  TransferRun(const TransferRun&) = delete;
  TransferRun& operator=(const TransferRun&) = delete;

  // A starter's part: button 1018 becomes the cancel button, the kind is set,
  // the run is busy and its listeners hear it began. RunTransfer follows (at
  // once, or after the dial: WaitForDial).
  void BeginRun(int kind);
  // The run with these settings (the window's, as its controls hold them),
  // which it keeps for its whole course unless its host reads them afresh.
  void RunTransfer(const MainSettings& settings);
  // The settings adopted without anything started (RunTransfer adopts its own).
  void Adopt(const MainSettings& settings) { settings_ = settings; }
  // A failure cause gathered outside the steps (the dial's, the address's).
  void Gather(int flags) { resultFlags_ |= flags; }
  // A line (CP932, CR LF ended) that the next run's log begins with: why the
  // run started. RunTransfer takes it, whether the run goes ahead or not.
  void SetRunReason(std::string lines) { reason_ = std::move(lines); }
  // What started the begun run, for its listeners (the history): the timer's
  // start or end notification unless a starter says otherwise. It goes back
  // to that once the run's listeners have heard its end.
  enum class Cause { Scheduled, Manual, AddressChange };
  void SetCause(Cause cause) { cause_ = cause; }
  Cause RunCause() const { return cause_; }

  // A begun start notification that waits for its dial: RunTransfer once the
  // line is up, DialFailed when it is not, CancelRun when the wait is given up.
  void WaitForDial() { phase_ = Phase::WaitingForDial; }
  bool WaitsForDial() const { return phase_ == Phase::WaitingForDial; }
  // The dial that a start notification waited for failed (reason, ASCII, says
  // why): the run ends as a failed run, with a log line, without a step.
  void DialFailed(std::string_view reason);

  // The user's or the time-out's cancel: the running step is cancelled and
  // the next one starts; with none left the run finishes.
  void CancelRun();
  void ShowRunResult();
  void FinishRun();
  // TIMER_TRANSFER_TIMEOUT: the running step's time-out cancels it; once
  // "quit" has been sent, the short wait for its reply ends the step normally
  // (what was sent has been delivered).
  void OnTimeout();

  // Any number of listeners hear each run begin and end, after the host.
  void AddRunListener(RunListener* listener);
  void RemoveRunListener(RunListener* listener);

  // The run's state, under the names the program gives it.
  bool TransferBusy() const { return phase_ != Phase::Idle; }  // g_bTransferBusy
  int NotifyKind() const { return kind_; }                     // g_nNotifyKind
  int ResultFlags() const { return resultFlags_; }             // g_nResultFlags
  // A step holds the server connection (the log then reaches the window late).
  bool ConnectionInUse() const;
  // What the server connection has brought since its last complete reply.
  const std::string& PendingReply() const;
  // The settings this run goes with.
  const MainSettings& Settings() const { return settings_; }

  // What %IPADDRESS% and %TAVEK% publish: the adapter address, or with the
  // public address chosen the one this run found. %IPV6ADDRESS%: the chosen
  // global IPv6 address of this moment, or empty. With the run's settings, or
  // with the window's as they are now.
  std::string PublishedAddress() const { return PublishedAddress(settings_); }
  std::string PublishedAddress(const MainSettings& settings) const;
  std::string PublishedIpv6Address() const { return PublishedIpv6Address(settings_); }
  static std::string PublishedIpv6Address(const MainSettings& settings);
  // %IPV6ADDRESS% as this run's steps publish it: read once, when they start.
  const std::string& RunIpv6Address() const { return values_.address6; }

  // The step of the given class in the list (tests look into the sessions).
  template <typename Step>
  Step& StepOf() {
    for (const std::unique_ptr<PublishStep>& step : steps_) {
      if (auto* found = dynamic_cast<Step*>(step.get())) return *found;
    }
    std::abort();
  }

  // Leaves nothing behind: the wait and the connection closed, every step and
  // the run idle (a window that goes away, a test's end).
  void Abandon();

 private:
  enum class Phase { Idle, WaitingForDial, Running };

  // StepOwner
  const RunValues& Values() const override { return values_; }
  void ReadControls() override;
  void StepEnded(PublishStep& step, int outcome, bool serverNotFound) override;
  void UpdateEnded(const UpdateOutcome& outcome) override;

  // Button 1018 back to "手動転送", the run idle, its listeners told.
  void EndRun(int flags);
  void NoFileEnding();
  // The steps, once the address is known.
  void StartSteps();
  // The first step after index from that starts; false when none does.
  bool StartStepAfter(int index);
  void OnPublicAddress(const PublicAddressResult& result);
  void PlayResultSound(const char* key);
  int IndexOf(const PublishStep& step) const;
  PublishStep* ActiveStep() const;

  TransferHost& host_;
  MainSettings settings_;
  std::unique_ptr<StepMessages> messages_;
  std::vector<std::unique_ptr<PublishStep>> steps_;
  std::vector<RunListener*> listeners_;
  std::string reason_;
  Phase phase_ = Phase::Idle;
  Cause cause_ = Cause::Scheduled;
  int kind_ = 0;
  int resultFlags_ = 0;
  RunValues values_;
  PublicAddressLookup publicLookup_;
  std::string publicAddress_;  // found for this run
};
