#include "notify/update/update_answer.h"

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

// The dyndns2 word that text begins with, or nullptr.
const Word* FindWord(std::string_view text) {
  const std::string_view first = FirstWord(text);
  for (const Word& w : kWords) {
    if (w.word == first) return &w;
  }
  return nullptr;
}

int Weight(UpdateRetry retry) { return retry == UpdateRetry::Never ? 2 : retry == UpdateRetry::Later ? 1 : 0; }

}  // namespace

UpdateAnswer ReadUpdateAnswer(int status, std::string_view body) {
  UpdateAnswer answer;
  answer.firstLine = FirstLine(body);
  const Word* word = FindWord(body);
  // A dyndns2 answer: each later line is a host's; one that failed decides.
  if (word != nullptr) {
    std::size_t pos = body.find_first_of("\r\n", body.find_first_not_of(" \t\r\n"));
    while (pos != std::string_view::npos) {
      const std::size_t start = body.find_first_not_of("\r\n", pos);
      if (start == std::string_view::npos) break;
      pos = body.find_first_of("\r\n", start);
      const std::string_view line = body.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
      const Word* other = FindWord(line);
      if (other == nullptr || other->ok) continue;
      if (!word->ok && Weight(other->retry) <= Weight(word->retry)) continue;
      word = other;
      answer.firstLine = FirstLine(line);
    }
  }
  const bool success = status >= 200 && status < 300;
  if (word != nullptr) {
    answer.word = std::string(word->word);
    answer.ok = success && word->ok;
    answer.retry = word->ok ? UpdateRetry::NextRun : word->retry;
  } else {
    answer.ok = success;
  }
  if (!answer.ok && status >= 500 && answer.retry == UpdateRetry::NextRun) answer.retry = UpdateRetry::Later;
  return answer;
}
