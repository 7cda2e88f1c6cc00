// The reply assembler: the bytes of a control connection, in pieces whose sizes
// the input gives, are handed over at exactly the points where a whole reply
// ends, with nothing lost, doubled or handed over before its final line; the
// same bytes in one piece give the same result. The first whole reply's length
// is where the first reply ends by the same rule.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "net/reply_pipeline.h"

namespace {

// Where complete replies end, by the rule of the protocols written out plainly:
// a line whose fourth character is "-" opens a multi-line reply that the first
// line with the same code followed by a blank (or nothing) closes.
std::vector<bool> ReplyEnds(std::string_view stream) {
  std::vector<bool> ends(stream.size() + 1, false);
  bool open = false;
  std::string code;
  std::size_t start = 0;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] != '\n') continue;
    std::string_view line = stream.substr(start, i - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (open) {
      open = !(line.size() >= 3 && line.substr(0, 3) == code && (line.size() == 3 || line[3] == ' '));
    } else if (line.size() >= 4 && line[3] == '-') {
      open = true;
      code = std::string(line.substr(0, 3));
    }
    ends[i + 1] = !open;
    start = i + 1;
  }
  return ends;
}

// Feeds stream in pieces of the given sizes (cycled; a zero size is an empty
// read), handing over as the pipeline does; returns what remains gathered.
std::string Feed(std::string_view stream, const std::vector<std::size_t>& sizes, const std::vector<bool>& ends) {
  std::string text;
  ReplyAssembler assembler(text);
  std::size_t pos = 0;
  std::size_t taken = 0;  // the end of the last reply handed over
  std::string handedOver;
  for (std::size_t k = 0; pos < stream.size(); ++k) {
    const std::size_t n = std::min(sizes[k % sizes.size()], stream.size() - pos);
    assembler.Append(stream.substr(pos, n));
    pos += n;
    const bool complete = assembler.Complete();
    FUZZ_CHECK(complete == (ends[pos] && pos > taken));
    if (complete) {
      const std::string reply = assembler.Take();
      FUZZ_CHECK(reply == stream.substr(taken, pos - taken));
      handedOver += reply;
      taken = pos;
      FUZZ_CHECK(text.empty() && !assembler.Complete());
    }
  }
  FUZZ_CHECK(handedOver + text == stream);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::vector<std::size_t> sizes;
  for (int k = input.Byte() % 8; k > 0; --k) sizes.push_back(input.Byte() % 64);
  sizes.push_back(1 + input.Byte() % 32);  // at least one size that moves on
  const std::string_view stream = input.Rest();
  if (stream.empty()) return 0;
  const std::vector<bool> ends = ReplyEnds(stream);

  const std::string inPieces = Feed(stream, sizes, ends);
  const std::string whole = Feed(stream, {stream.size()}, ends);
  // What is still gathered at the end is the reply that has not ended yet,
  // however the bytes came.
  FUZZ_CHECK(inPieces.size() <= whole.size());
  FUZZ_CHECK(whole.compare(whole.size() - inPieces.size(), std::string::npos, inPieces) == 0);
  FUZZ_CHECK(IsReplyComplete(stream) == ends[stream.size()]);
  std::size_t first = 0;
  for (std::size_t i = 1; i <= stream.size() && first == 0; ++i) {
    if (ends[i]) first = i;
  }
  FUZZ_CHECK(FirstReplyLength(stream) == first);
  return 0;
}
