// The own address that stands for none.
#pragma once

#include <string_view>

// What an own-address list holds for an adapter that has no address.
inline constexpr const char kNoAddress[] = "0.0.0.0";
// Whether a chosen adapter address stands for no address: kNoAddress, or the
// loopback that the system gives when the machine has no adapter.
inline bool IsNoAddress(std::string_view address) { return address == kNoAddress || address == "127.0.0.1"; }
