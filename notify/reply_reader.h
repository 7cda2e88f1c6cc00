// Whether the text gathered from a control connection holds a complete reply.
#pragma once

#include <string_view>

// The last line is the last non-empty LF field before the first empty one. The
// reply is complete when that line is not a continuation line (its fourth
// character is not "-") and the text ends with LF. Two replies that arrive
// together are thus one complete reply.
bool IsReplyComplete(std::string_view text);
