#include "notify/update/update_answer.h"

#include <algorithm>

namespace {

constexpr std::size_t kFirstLineLimit = 200;

struct Word {
  std::string_view word;
  bool ok;
  UpdateRetry retry;
};

constexpr Word kWords[] = {
    {"good", true, UpdateRetry::NextRun},      {"nochg", true, UpdateRetry::NextRun},
    {"badauth", false, UpdateRetry::Never},    {"abuse", false, UpdateRetry::Never},
    {"badagent", false, UpdateRetry::Never},   {"911", false, UpdateRetry::Later},
    {"notfqdn", false, UpdateRetry::NextRun},  {"nohost", false, UpdateRetry::NextRun},
    {"numhost", false, UpdateRetry::NextRun},  {"dnserr", false, UpdateRetry::NextRun},
};

std::string FirstLine(std::string_view body) {
  std::string line;
  for (const char c : body.substr(0, body.find_first_of("\r\n"))) {
    if (line.size() == kFirstLineLimit) break;
    line += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return line;
}

std::string_view FirstWord(std::string_view body) {
  const std::size_t start = body.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  body.remove_prefix(start);
  return body.substr(0, body.find_first_of(" \t\r\n"));
}

}  // namespace

UpdateAnswer ReadUpdateAnswer(int status, std::string_view body) {
  UpdateAnswer answer;
  answer.firstLine = FirstLine(body);
  const std::string_view first = FirstWord(body);
  const Word* word = std::find_if(std::begin(kWords), std::end(kWords), [&](const Word& w) { return w.word == first; });
  const bool success = status >= 200 && status < 300;
  if (word != std::end(kWords)) {
    answer.word = std::string(word->word);
    answer.ok = success && word->ok;
    answer.retry = word->ok ? UpdateRetry::NextRun : word->retry;
  } else {
    answer.ok = success;
  }
  if (!answer.ok && status >= 500 && answer.retry == UpdateRetry::NextRun) answer.retry = UpdateRetry::Later;
  return answer;
}
