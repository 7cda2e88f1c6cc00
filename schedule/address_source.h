// Where the address that a run would publish comes from, for the watch of
// address changes: the adapter address chosen in the window's list today; the
// public address behind a router and the IPv6 address plug in behind the same
// interface. A source may answer at once or later (a lookup).
#pragma once

#include <functional>
#include <string>

namespace schedule {

struct AddressReading {
  std::string address;   // the IPv4 address a run would publish now; empty when there is none
  std::string address6;  // the IPv6 address, when the start templates publish one; else empty
};

class AddressSource {
 public:
  using Done = std::function<void(const AddressReading&)>;
  virtual ~AddressSource() = default;

  // Finds the addresses and calls done once, on the GUI thread, at once or
  // later. A Read while another is pending replaces the pending one's done.
  virtual void Read(Done done) = 0;
  // Drops a pending Read: its done is not called.
  virtual void Cancel() = 0;
  // True for a source whose changes nothing announces (the public address
  // behind a router): the watch then asks it at every "Change Interval".
  virtual bool NeedsPolling() const = 0;
};

}  // namespace schedule
