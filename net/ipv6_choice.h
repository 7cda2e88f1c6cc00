// The IPv6 address to publish, chosen from the kernel's records: a global
// unicast address (no link-local, no unique-local fc00::/7, no loopback),
// usable (not deprecated, tentative or failed), and stable. A temporary
// (privacy) address changes daily: it is taken only when allowTemporary is set
// and no stable address qualifies.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ipv6_addresses.h"

std::optional<platform::Ipv6AddressRecord> ChooseIpv6Address(const std::vector<platform::Ipv6AddressRecord>& records,
                                                             bool allowTemporary);

// The chosen address's text from the current records; empty when there is none.
std::string ChosenIpv6Text(bool allowTemporary);
