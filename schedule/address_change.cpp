#include "schedule/address_change.h"

#include <algorithm>

#include "notify/address/no_address.h"
#include "settings/keys.h"

namespace schedule {
namespace {

bool Usable(const AddressReading& r) {
  return !r.address.empty() && !IsNoAddress(r.address);
}

std::string OrNone(const std::string& address) { return address.empty() ? "(none)" : address; }

}  // namespace

AddressChangeWatch::AddressChangeWatch(AddressChangeHost& host, AddressSource& source)
    : host_(host), source_(source) {}

AddressChangeWatch::~AddressChangeWatch() { source_.Cancel(); }

unsigned AddressChangeWatch::RetryMinutes(int failures) {
  if (failures < 1) return 0;
  if (failures > 7) return kMaxRetryMinutes;  // 2^6 = 64 is past the cap already
  return std::min(1u << (failures - 1), kMaxRetryMinutes);
}

void AddressChangeWatch::Start(const PublishedAddresses& lastPublished, int intervalMinutes) {
  Stop();
  started_ = true;
  published_ = lastPublished;
  if (source_.NeedsPolling()) {
    host_.SetIntervalTimer(static_cast<unsigned>(std::clamp(intervalMinutes, 1, settings::kMaxChangeIntervalMin)) * 60000u);
  }
  Read();
}

void AddressChangeWatch::Stop() {
  if (!started_) return;
  started_ = false;
  source_.Cancel();
  host_.KillIntervalTimer();
  Forget();
}

void AddressChangeWatch::Forget() {
  host_.KillDueTimer();
  phase_ = Phase::Idle;
  hasCandidate_ = false;
  candidate_ = {};
  due_ = false;
  failures_ = 0;
}

void AddressChangeWatch::Read() {
  source_.Read([this](const AddressReading& reading) { OnReading(reading); });
}

void AddressChangeWatch::OnAddressesMayHaveChanged() {
  if (started_) Read();
}

void AddressChangeWatch::OnDueTimer() {
  host_.KillDueTimer();
  if (!started_) return;
  due_ = true;
  Read();
}

void AddressChangeWatch::OnReading(const AddressReading& reading) {
  if (!started_ || phase_ == Phase::Running) return;  // the run's end reads again
  const PublishedAddresses now{reading.address, reading.address6};
  if (!Usable(reading) || now == published_) return Forget();
  if (!hasCandidate_ || now != candidate_) {
    // A new address: the settle time starts (again), and so do the retries.
    Forget();
    hasCandidate_ = true;
    candidate_ = now;
    phase_ = Phase::Settling;
    host_.SetDueTimer(settleMs_);
    return;
  }
  if (!due_) return;  // the same address while the wait goes on
  due_ = false;
  TryRun();
}

void AddressChangeWatch::TryRun() {
  if (host_.RunBusy()) {
    phase_ = Phase::WaitingForRun;
    return;
  }
  phase_ = host_.StartChangeRun(Reason()) ? Phase::Running : Phase::Idle;
}

std::string AddressChangeWatch::Reason() const {
  std::string reason;
  if (candidate_.address != published_.address) {
    reason += "Address changed: " + OrNone(published_.address) + " -> " + candidate_.address + "\r\n";
  }
  if (candidate_.address6 != published_.address6) {
    reason += "IPv6 address changed: " + OrNone(published_.address6) + " -> " + OrNone(candidate_.address6) + "\r\n";
  }
  return reason;
}

void AddressChangeWatch::OnRunEnded(int kind, bool success, const PublishedAddresses& addresses) {
  if (!started_) return;
  if (phase_ == Phase::Running) {
    if (success) {
      published_ = addresses;
      host_.StorePublished(published_);
      host_.ReportChangeRun(addresses, true, 0);
      Forget();
      Read();  // the address may have moved on during the run
    } else {
      ++failures_;
      phase_ = Phase::RetryWait;
      const unsigned minutes = RetryMinutes(failures_);
      host_.SetDueTimer(minutes * 60000u);
      host_.ReportChangeRun(candidate_, false, minutes);
    }
    return;
  }
  if (success && kind == 1 && addresses != published_) {
    published_ = addresses;
    host_.StorePublished(published_);
  }
  if (phase_ == Phase::WaitingForRun) {
    due_ = true;
    Read();
  }
}

}  // namespace schedule
