// The values that the keywords of a template stand for, gathered once per
// expansion (the caller fixes them; tests fix the clock, host and address).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct TemplateValues {
  std::string address;      // %TAVEK% and %IPADDRESS%: the chosen local address
  std::string socksVer;     // %SOCKS_VER%: the sockets library's description
  std::string hostName;     // %HOSTNAME%
  std::string tavekVer;     // %TAVEK_VER%: the version line
  std::string osVer;        // %OS_VER%: the running system's name and release
  std::string memory;       // %MEMORY%: MemoryText of the physical memory
  std::tm time{};           // every time keyword: one local time
  std::string ipv6Address;  // %IPV6ADDRESS%: the chosen global IPv6 address, or empty
};

// Whole megabytes, rounded down, followed by "MB".
std::string MemoryText(std::uint64_t bytes);
