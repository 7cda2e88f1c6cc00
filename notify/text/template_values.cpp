#include "notify/text/template_values.h"

std::string MemoryText(std::uint64_t bytes) { return std::to_string(bytes >> 20) + "MB"; }
