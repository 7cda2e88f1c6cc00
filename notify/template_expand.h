// Template expansion: the keyword passes, in their fixed order (%IPV6ADDRESS%,
// an addition, last).
#pragma once

#include <string>
#include <string_view>

#include "notify/template_values.h"

// Runs ReplaceKeyword once per keyword, in table order, each pass on the output
// of the one before.
std::string ExpandKeywords(std::string_view text, const TemplateValues& values);

// Expands text with the values of this moment: the chosen address, the host
// name, the local time, the system, the memory, the versions; the IPv6 address
// (empty when there is none).
std::string ExpandTemplate(std::string_view text, const std::string& address, const std::string& ipv6Address = {});
