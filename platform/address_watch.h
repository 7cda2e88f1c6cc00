// The kernel's announcements of the machine's addresses: a netlink socket in
// the IPv4 and IPv6 address groups, read whenever it is readable (no polling).
// Each readable moment whose messages added or removed an address, or that
// lost messages because too many came at once, posts one message to the
// owner; the owner then reads the addresses afresh. Runs on the GUI thread.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

namespace platform {

class Window;

class AddressWatch {
 public:
  AddressWatch();
  ~AddressWatch();
  AddressWatch(const AddressWatch&) = delete;
  AddressWatch& operator=(const AddressWatch&) = delete;

  // Starts posting message (wParam and lParam 0) to owner; a watch already
  // started is stopped first. False, with the reason in *error, when the
  // socket cannot be opened.
  bool Start(Window* owner, UINT message, std::string* error = nullptr);
  void Stop();
  bool Running() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
