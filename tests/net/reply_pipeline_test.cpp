// Assembling complete replies from what arrives on a control connection.
#include "net/reply_pipeline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* text;
  bool complete;
};

const Case kCases[] = {
    {"", false},
    {"220 Ready", false},  // the first piece of a split reply
    {"220 Ready\r\n", true},
    {"220 Ready\n", true},
    {"220-Hello\r\n", false},  // a multi-line reply after its first line
    {"220-Hello\r\n220 Ready", false},
    {"220-Hello\r\n220 Ready\r\n", true},
    {"220-Hello\r\n220-More\r\n220 Ready\r\n", true},
    {"220-Hello\r\n220\r\n", true},  // the code alone ends it too
    // Inner lines may begin with anything, even a blank or another code: only
    // the reply's own code and a blank end it.
    {"220-Hello\r\nsecond line\r\n", false},
    {"220-Hello\r\n 220 indented\r\n", false},
    {"220-Hello\r\n230 Another code\r\n", false},
    {"220-Hello\r\n220-\r\n", false},
    {"220-Hello\r\n\r\n220 Ready\r\n", true},
    {"220 Ready\r\n530 Go away\r\n", true},  // two replies in one piece
    {"220 Ready\r\n530-Go", false},
    {"220 Ready\r\n530-Go\r\n530 away\r\n", true},
    {"22\r\n", true},  // a line shorter than four characters
};

TEST(ReplyAssembler, TellsACompleteReplyFromOneStillArriving) {
  for (const Case& c : kCases) EXPECT_EQ(IsReplyComplete(c.text), c.complete) << c.text;
}

// Bytes in pieces of any size give the same answer after each piece as the
// text gathered so far gives at once.
TEST(ReplyAssembler, PiecesOfAnySizeGiveTheSameAnswers) {
  for (const Case& c : kCases) {
    const std::string text = c.text;
    for (std::size_t piece = 1; piece <= 5; ++piece) {
      std::string gathered;
      ReplyAssembler a(gathered);
      for (std::size_t at = 0; at < text.size(); at += piece) {
        a.Append(std::string_view(text).substr(at, piece));
        ASSERT_EQ(a.Complete(), IsReplyComplete(gathered)) << text << " after " << gathered.size() << " bytes";
      }
      EXPECT_EQ(a.Complete(), c.complete) << text;
      if (c.complete) {
        EXPECT_EQ(a.Take(), text);
        EXPECT_TRUE(gathered.empty());
        EXPECT_FALSE(a.Complete());
      }
    }
  }
}

// A greeting of 100,000 lines in the pieces a socket delivers is one reply,
// complete only with its last line.
TEST(ReplyAssembler, AHundredThousandLineGreetingIsOneReply) {
  std::string greeting;
  for (int i = 0; i < 100000; ++i) greeting += "220-line " + std::to_string(i) + "\r\n";
  greeting += "220 Ready\r\n";
  std::string gathered;
  ReplyAssembler a(gathered);
  int completions = 0;
  for (std::size_t at = 0; at < greeting.size(); at += 4096) {
    a.Append(std::string_view(greeting).substr(at, 4096));
    if (a.Complete()) ++completions;
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a.Take(), greeting);
}

TEST(ReplyAssembler, StartsAfreshWhenTheTextIsEmptiedOrCleared) {
  std::string gathered;
  ReplyAssembler a(gathered);
  a.Append("220-Hello\r\n");
  EXPECT_FALSE(a.Complete());
  a.Clear();
  a.Append("331 Password\r\n");
  EXPECT_TRUE(a.Complete());
  gathered.clear();  // emptied from outside
  a.Append("230 Logged in\r\n");
  EXPECT_TRUE(a.Complete());
  EXPECT_EQ(gathered, "230 Logged in\r\n");
}

}  // namespace
