#include "notify/text/replace_keyword.h"

// A candidate that opens at "%" either matches in its first keyword.size()
// bytes or runs on to the next CR (or the end) and stays as it is, since the
// keyword holds no CR and the candidate only grows. The text between
// candidates is copied in runs.
std::string ReplaceKeyword(std::string_view text, std::string_view value, std::string_view keyword) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t percent = text.find('%', at);
    if (percent == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, percent - at));
    if (text.substr(percent + 1, keyword.size()) == keyword && !keyword.empty()) {
      out.append(value);
      at = percent + 1 + keyword.size();
      continue;
    }
    const std::size_t cr = text.find('\r', percent + 1);
    const std::size_t end = cr == std::string_view::npos ? text.size() : cr + 1;
    out.append(text.substr(percent, end - percent));
    at = end;
  }
  return out;
}
