// The machine's public IPv4 address, found by the methods the user chose in
// the order chosen: the router's external address by UPnP IGD or NAT-PMP, the
// mapped address of a STUN Binding request, the answer of an HTTP(S) echo
// service. The lookup runs on a worker thread (each method with its own
// time-out) and its result comes back on the GUI thread, so the window never
// waits. An answer that the Internet cannot reach (a router's private or
// shared external address: a double NAT) is logged and the next method is
// tried; one that is no address at all counts as the method's failure.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MainSettings;

// The names of the methods in "Public Address Methods".
inline constexpr const char* kMethodUpnp = "upnp";
inline constexpr const char* kMethodNatPmp = "natpmp";
inline constexpr const char* kMethodStun = "stun";
inline constexpr const char* kMethodHttp = "http";

struct AddressMethods {
  std::vector<std::string> methods;  // known names, in order, each once
  std::vector<std::string> unknown;  // the names that are none of them
};
// The ";"-separated list: blanks around names ignored, case ignored, empty
// items skipped, a repeated name kept at its first place.
AddressMethods ParseAddressMethods(std::string_view text);

struct PublicAddressOptions {
  std::vector<std::string> methods;
  std::string stunServer;  // host:port
  std::string echoUrl;
  int methodTimeoutMs = 3000;
};
PublicAddressOptions PublicAddressOptionsOf(const MainSettings& settings);

struct PublicAddressResult {
  bool found = false;
  std::string address;  // dotted IPv4, when found
  std::string method;   // the method that found it
  // ASCII log lines, each ending in CR LF: what each method tried answered or
  // why it failed, and the warnings of a double NAT; when nothing was found,
  // a last line naming the methods tried.
  std::vector<std::string> log;
};

// The whole lookup, blocking (a worker thread's part; tests). It stops between
// methods once *cancelled is set.
PublicAddressResult FindPublicAddress(const PublicAddressOptions& options,
                                      const std::atomic<bool>* cancelled = nullptr);

class PublicAddressLookup {
 public:
  using Done = std::function<void(const PublicAddressResult&)>;
  PublicAddressLookup() = default;
  ~PublicAddressLookup();  // cancels
  PublicAddressLookup(const PublicAddressLookup&) = delete;
  PublicAddressLookup& operator=(const PublicAddressLookup&) = delete;

  // Starts a lookup with the settings' methods; done is called on the GUI
  // thread with the result, unless the lookup is cancelled first. A lookup
  // still running is cancelled and replaced.
  void Start(const MainSettings& settings, Done done);
  void Start(const PublicAddressOptions& options, Done done);
  // Its done is not called; the worker's current method runs out its
  // time-out and its result is dropped.
  void Cancel();
  bool Busy() const { return static_cast<bool>(current_); }

 private:
  struct Pending;
  std::shared_ptr<Pending> current_;
};
