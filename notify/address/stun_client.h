// A STUN Binding request (RFC 8489) to the server the user names: the mapped
// address that the server saw is the machine's public address. Blocks for up
// to the time-out: call it on a worker thread.
#pragma once

#include <string>

#include "platform/router_address.h"

// server: "host:port", or "host" for port 3478.
platform::AddressAnswer StunMappedAddress(const std::string& server, int timeoutMs);
