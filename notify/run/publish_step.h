// One publishing step of a run (the FTP upload, the mail, the URL updates):
// the interface the run walks its list through, and the owner a step reports
// to. A step owns its state; the run knows it only through this interface.
#pragma once

#include <cstdint>
#include <string>

class ReplySink;

// What the run's steps publish, fixed when the run's first step starts.
struct RunValues {
  int kind = 0;          // 1 start notification or manual transfer, 2 end notification
  std::string address;   // %IPADDRESS% and %TAVEK%: the adapter address, or the public one found
  std::string address6;  // %IPV6ADDRESS%: the chosen global IPv6 address, or empty
};

class PublishStep;

// What became of one entry of the update list in a run: its number (from 1),
// its URL as the list holds it with every secret masked (UTF-8), whether it
// was accepted, and the outcome word: "updated", "unchanged", or the failure.
struct UpdateOutcome {
  int entry = 0;
  std::string url;
  bool ok = false;
  std::string result;
};

// The run as its steps see it.
class StepOwner {
 public:
  virtual ~StepOwner() = default;
  virtual const RunValues& Values() const = 0;
  // The settings that the steps read, read afresh from the window's controls
  // where there are any (a server lookup's completion does).
  virtual void ReadControls() = 0;
  // The step has ended: outcome holds the failure causes it gathered (RESULT_*,
  // 0 for success); serverNotFound when its server's name was not found, so
  // that nothing was sent. The step is idle when this is called.
  virtual void StepEnded(PublishStep& step, int outcome, bool serverNotFound) = 0;
  // One entry of the update list has been handled (sent, refused, held back).
  virtual void UpdateEnded(const UpdateOutcome& outcome) { (void)outcome; }
};

class PublishStep {
 public:
  virtual ~PublishStep() = default;

  // Starts the step when the settings ask for it in this run; false, and the
  // step stays idle, when they do not.
  virtual bool Start() = 0;
  // The run's cancel: whatever the step holds open is closed and it is idle;
  // what it had gathered stays in Outcome().
  virtual void Cancel() = 0;
  // Idle, without anything kept (a window that goes away, a test's end).
  virtual void Reset() = 0;
  virtual bool Active() const = 0;
  // The failure causes gathered since the step's start.
  virtual int Outcome() const = 0;
  // The log line of the step's cancel.
  virtual const char* CancelLine() const = 0;

  // A completion of the server connection's lookup, for the step whose it
  // is; false when it is not.
  virtual bool OnHostResolved(std::uint32_t handle) {
    (void)handle;
    return false;
  }
  // The time-out timer fired while the step runs: true when that is its normal
  // end (the short wait after "quit"); otherwise the run is cancelled.
  virtual bool OnTimeout() { return false; }
  // The server connection's replies while the step holds it; none for a step
  // that does not use it.
  virtual ReplySink* Replies() { return nullptr; }
};
