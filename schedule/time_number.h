// A time text read as a number the way atoi reads it: leading blanks, an
// optional sign, then decimal digits up to the first other character. A text
// without leading digits counts as 0, so "07" is 7, "7:30" is 7, "" and "ab"
// are 0. Values beyond the range of int are held at its ends.
#pragma once

#include <string_view>

namespace schedule {

int TimeNumber(std::string_view text);

}  // namespace schedule
