// The update server's answer: any status and body read without a fault; the
// first line kept is printable ASCII of at most 200 bytes; only a 2xx succeeds,
// and a word that decided is the body's first word.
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
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    FUZZ_CHECK(start != std::string_view::npos && body.substr(start, answer.word.size()) == answer.word);
  }
  if (status >= 500 && !answer.ok) FUZZ_CHECK(answer.retry != UpdateRetry::NextRun);
  return 0;
}
