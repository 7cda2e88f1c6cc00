// Publishing when the address changes. The watch compares the address that a
// run would publish now (IPv4, and IPv6 when the templates publish one) with
// the one last published successfully:
//
// - a different address that stays the same for the settle time starts a start
//   notification; one that changes again within it starts the settle time
//   afresh, so a reconnect's flapping gives one run;
// - an address back at the published one, or no usable address at all (none,
//   the placeholder 0.0.0.0, loopback), ends the wait without a run;
// - while another run is in progress, a settled change waits for its end and
//   then looks again (that run may have published the new address already);
// - a failed run is tried again after 1, 2, 4, ... minutes, at most 60, for as
//   long as the address stays changed; a success stores the addresses.
//
// A successful start notification or manual transfer of its own also publishes
// the current address, so its addresses become the published ones as well; an
// end notification does not count (its pages say that the machine has gone).
#pragma once

#include <string>

#include "schedule/address_source.h"
#include "settings/last_published.h"

namespace schedule {

using settings::PublishedAddresses;

// The window's side of the watch.
class AddressChangeHost {
 public:
  virtual ~AddressChangeHost() = default;
  // One timer for the settle time and the retries; one for the interval at
  // which a source that announces nothing is asked (repeating).
  virtual void SetDueTimer(unsigned milliseconds) = 0;
  virtual void KillDueTimer() = 0;
  virtual void SetIntervalTimer(unsigned milliseconds) = 0;
  virtual void KillIntervalTimer() = 0;
  virtual bool RunBusy() const = 0;
  // Starts a start notification whose log begins with reason (CR LF ended);
  // false when nothing is set up to send, so no run started.
  virtual bool StartChangeRun(const std::string& reason) = 0;
  virtual void StorePublished(const PublishedAddresses& published) = 0;
  // The outcome of a run the watch started, for the user: published, or not
  // and tried again after retryMinutes.
  virtual void ReportChangeRun(const PublishedAddresses& addresses, bool published, unsigned retryMinutes) = 0;
};

class AddressChangeWatch {
 public:
  static constexpr unsigned kSettleMs = 30000;
  static constexpr unsigned kMaxRetryMinutes = 60;

  AddressChangeWatch(AddressChangeHost& host, AddressSource& source);
  ~AddressChangeWatch();

  // Starts from the addresses last published and reads the current ones at
  // once (a change while the program was not running counts). intervalMinutes
  // is used for a source that must be asked (values below 1 count as 1).
  void Start(const PublishedAddresses& lastPublished, int intervalMinutes);
  void Stop();
  bool Started() const { return started_; }
  // A shorter settle time (tests).
  void SetSettleMs(unsigned milliseconds) { settleMs_ = milliseconds; }

  // The addresses may have changed: the kernel announced it, a dial-up
  // connected, or the interval passed.
  void OnAddressesMayHaveChanged();
  void OnDueTimer();
  // A run ended, with its kind, its success and the addresses it published.
  void OnRunEnded(int kind, bool success, const PublishedAddresses& addresses);

  const PublishedAddresses& Published() const { return published_; }
  // The minutes before the next try after the given number of failures in a row.
  static unsigned RetryMinutes(int failures);

 private:
  enum class Phase {
    Idle,           // nothing to publish (or nothing set up to send for the candidate)
    Settling,       // a new address waits for the settle time
    WaitingForRun,  // settled, waiting for another run to end
    Running,        // the watch's own run is in progress
    RetryWait,      // the watch's run failed; the next try is armed
  };

  void Read();
  void OnReading(const AddressReading& reading);
  void TryRun();
  void Forget();
  std::string Reason() const;

  AddressChangeHost& host_;
  AddressSource& source_;
  bool started_ = false;
  unsigned settleMs_ = kSettleMs;
  Phase phase_ = Phase::Idle;
  bool hasCandidate_ = false;
  PublishedAddresses candidate_;  // the changed address being waited for
  PublishedAddresses published_;
  bool due_ = false;  // the reading asked for decides whether to run now
  int failures_ = 0;  // failed runs in a row for the candidate
};

}  // namespace schedule
