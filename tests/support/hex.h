// Bytes as upper-case hexadecimal pairs separated by blanks, for readable failures.
#pragma once

#include <string>

namespace tests {

std::string Hex(const std::string& bytes);

}  // namespace tests
