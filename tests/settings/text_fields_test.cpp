// GetField: fields counted from 1, empty for n = 0, past the last field and
// between adjacent delimiters.
#include "settings/text_fields.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  char delimiter;
  int n;
  const char* field;
};

TEST(GetField, CutsTheNthFieldAtTheDelimiter) {
  const Case cases[] = {
      {"a;b;c", ';', 1, "a"},
      {"a;b;c", ';', 2, "b"},
      {"a;b;c", ';', 3, "c"},
      {"a;b;c", ';', 4, ""},
      {"a;b;c", ';', 0, ""},
      {"a;b;c", ';', -1, ""},
      {"a;b;", ';', 2, "b"},
      {"a;b;", ';', 3, ""},   // the text after the last delimiter is the last field
      {"a;b;", ';', 4, ""},
      {"a;;c", ';', 2, ""},   // between two adjacent delimiters
      {"a;;c", ';', 3, "c"},
      {";a", ';', 1, ""},
      {";a", ';', 2, "a"},
      {"", ';', 1, ""},
      {"", ';', 2, ""},
      {"abc", ';', 1, "abc"},
      {"abc", ';', 2, ""},
      {"start.html;info.html", ';', 2, "info.html"},
      {"220 ready\r\n230 ok\r\n", '\n', 2, "230 ok\r"},
      {"230 ok\r", '\r', 1, "230 ok"},
      {"07:30", ':', 1, "07"},
      {"07:30", ':', 2, "30"},
      {"a\xE0:b", ':', 2, "b"},  // bytes are bytes: no double-byte awareness
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetField(c.text, c.delimiter, c.n), c.field) << '"' << c.text << "\" n=" << c.n;
  }
}

}  // namespace
