#include "platform/address_watch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/sockets/netlink_events.h"
#include "platform/window.h"

namespace platform {

struct AddressWatch::Impl {
  int fd = -1;
  Window* owner = nullptr;
  UINT message = 0;
  std::unique_ptr<QSocketNotifier> notifier;

  // Reads every datagram waiting; one message for all of them.
  void Drain() {
    std::array<std::uint8_t, 16384> buffer;
    bool changed = false;
    for (;;) {
      const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EINTR) continue;
        // The kernel dropped messages it could not queue: something changed.
        if (errno == ENOBUFS) {
          changed = true;
          continue;
        }
        break;  // EAGAIN: drained
      }
      if (n == 0) break;
      // A batch that cannot be read whole (cut short by the buffer) may hide a
      // change: reading the addresses again costs little.
      const AddressEvents events =
          ParseAddressEvents(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
      if (events.Any() || events.malformed) changed = true;
    }
    if (changed && owner != nullptr) owner->PostMessage(message, 0, 0);
  }

  void Close() {
    notifier.reset();
    if (fd >= 0) ::close(fd);
    fd = -1;
    owner = nullptr;
  }
};

AddressWatch::AddressWatch() : d_(std::make_unique<Impl>()) {}
AddressWatch::~AddressWatch() { d_->Close(); }

bool AddressWatch::Start(Window* owner, UINT message, std::string* error) {
  Stop();
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) {
    if (error != nullptr) *error = std::strerror(errno);
    return false;
  }
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    if (error != nullptr) *error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  d_->fd = fd;
  d_->owner = owner;
  d_->message = message;
  d_->notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), QSocketNotifier::Read);
  Impl* impl = d_.get();
  QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [impl] { impl->Drain(); });
  return true;
}

void AddressWatch::Stop() { d_->Close(); }

bool AddressWatch::Running() const { return d_->fd >= 0; }

}  // namespace platform
