// The sockets service's start-up, host name and address texts on the C library.
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <gnu/libc-version.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

int WSAStartup(unsigned short versionRequested, WSADATA* data) {
  if (data == nullptr) return -1;
  *data = WSADATA{};
  data->wVersion = versionRequested;
  data->wHighVersion = 0x0202;
  std::snprintf(data->szDescription, sizeof data->szDescription, "GNU C Library %s", gnu_get_libc_version());
  std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  return 0;
}

int WSACleanup() { return 0; }

int gethostname(char* buf, int len) {
  if (buf == nullptr || len <= 0) return -1;
  buf[0] = '\0';
  if (::gethostname(buf, static_cast<std::size_t>(len) - 1) != 0) {
    buf[0] = '\0';
    return -1;
  }
  buf[len - 1] = '\0';
  return 0;
}

std::uint32_t inet_addr(const char* text) {
  if (text == nullptr) return INADDR_NONE;
  return ::inet_addr(text);
}

const char* inet_ntoa(std::uint32_t address) {
  in_addr a{};
  a.s_addr = address;
  return ::inet_ntoa(a);
}

bool ParseAddress(const std::string& text, SOCKADDR_INET& address) {
  address = SOCKADDR_INET{};
  if (::inet_pton(AF_INET, text.c_str(), address.addr.data()) == 1) return true;
  if (::inet_pton(AF_INET6, text.c_str(), address.addr.data()) != 1) return false;
  address.family = 6;
  return true;
}

std::string AddressText(const SOCKADDR_INET& address) {
  char text[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(address.family == 6 ? AF_INET6 : AF_INET, address.addr.data(), text, sizeof text);
  return text;
}

}  // namespace platform
