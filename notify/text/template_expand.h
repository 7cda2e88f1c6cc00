// Template expansion: the keyword passes, in their fixed order (%IPV6ADDRESS%,
// an addition, last).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notify/text/template_values.h"

// A keyword as held (its name and closing percent sign) and its value.
struct KeywordValue {
  const char* keyword;
  std::string value;
};

// The keywords with their values, in the order of the passes.
std::vector<KeywordValue> KeywordValues(const TemplateValues& values);

// The values of this moment: the chosen address, the host name, the local
// time, the system, the memory, the versions; the IPv6 address (empty when
// there is none).
TemplateValues CurrentTemplateValues(const std::string& address, const std::string& ipv6Address = {});

// Runs ReplaceKeyword once per keyword, in table order, each pass on the output
// of the one before.
std::string ExpandKeywords(std::string_view text, const TemplateValues& values);

// Expands text with CurrentTemplateValues.
std::string ExpandTemplate(std::string_view text, const std::string& address, const std::string& ipv6Address = {});
