// The update server's answer: any status and body read without a fault; the
// first line kept is printable ASCII of at most 200 bytes; only a 2xx succeeds,
// and a word that decided begins a line of the body (each host of a dyndns2
// answer has a line of its own).
#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "notify/update/update_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const int status = (input.Byte() << 8 | input.Byte()) % 700;
  const std::string_view body = input.Rest();

  const UpdateAnswer answer = ReadUpdateAnswer(status, body);
  FUZZ_CHECK(answer.firstLine.size() <= 200);
  for (char c : answer.firstLine) FUZZ_CHECK(c >= 0x20 && c < 0x7F);
  if (answer.ok) FUZZ_CHECK(status >= 200 && status < 300 && answer.retry == UpdateRetry::NextRun);
  if (!answer.word.empty()) {
    bool begins = false;
    for (std::size_t from = 0; from <= body.size() && !begins;) {
      const std::size_t end = std::min(body.find_first_of("\r\n", from), body.size());
      std::string_view line = body.substr(from, end - from);
      const std::size_t start = line.find_first_not_of(" \t");
      begins = start != std::string_view::npos && line.substr(start, answer.word.size()) == answer.word;
      from = end + 1;
    }
    FUZZ_CHECK(begins);
  }
  if (status >= 500 && !answer.ok) FUZZ_CHECK(answer.retry != UpdateRetry::NextRun);
  return 0;
}
