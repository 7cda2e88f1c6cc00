// The log lines that tell the user what an address means for being reached
// from the Internet: an adapter address that is private or shared, and a
// router whose own external address is (a double NAT). ASCII, each ending in
// CR LF; empty when there is nothing to say.
#pragma once

#include <string>
#include <string_view>

// The adapter address being published or found behind (dotted IPv4; any other
// text says nothing).
std::string AdapterAddressNote(std::string_view dotted);

// The address a method found where the public one was expected (dotted IPv4):
// a router's external address (upnp, natpmp), or what a server saw (stun, http).
std::string RouterAddressNote(std::string_view method, std::string_view dotted);
