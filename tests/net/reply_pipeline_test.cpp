// When the text gathered from a control connection is a complete reply.
#include "net/reply_pipeline.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyReader, TellsACompleteReplyFromOneStillArriving) {
  struct Case {
    const char* text;
    bool complete;
  };
  const Case cases[] = {
      {"", false},
      {"220 Ready", false},  // the first piece of a split reply
      {"220 Ready\r\n", true},
      {"220 Ready\n", true},
      {"220-Hello\r\n", false},  // a multi-line reply after its first line
      {"220-Hello\r\n220 Ready", false},
      {"220-Hello\r\n220 Ready\r\n", true},
      // A middle line without "-" at the end of a piece ends the reply there.
      {"220-Hello\r\nsecond line\r\n", true},
      {"220-Hello\r\n 220-indented\r\n", true},
      {"220 Ready\r\n530 Go away\r\n", true},  // two replies in one piece
      {"220 Ready\r\n530-Go", false},
      {"22\r\n", true},  // a line shorter than four characters
      // The last line is the one before the first empty field.
      {"220-Hello\r\n\n220 Ready\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsReplyComplete(c.text), c.complete) << c.text;
}

}  // namespace
