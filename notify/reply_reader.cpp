#include "notify/reply_reader.h"

#include <string>

#include "common/text_fields.h"

bool IsReplyComplete(std::string_view text) {
  std::string last;
  for (int i = 1;; ++i) {
    std::string field = GetField(text, '\n', i);
    if (field.empty()) break;
    last = std::move(field);
  }
  if (last.size() >= 4 && last[3] == '-') return false;
  return !text.empty() && text.back() == '\n';
}
