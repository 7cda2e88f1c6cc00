// The result word of every failure combination that a run can gather.
#include "notify/run/result_words.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

TEST(ResultWords, NamesEveryCombinationARunCanGather) {
  struct Case {
    int flags;
    const char* word;
  };
  const Case cases[] = {
      // The table of the run's result.
      {0x02, "FTP異常終了"},
      {0x10, "ﾒｰﾙ異常終了"},
      {0x12, "FTP&ﾒｰﾙ異常終了"},
      {0x04, "FTPｱﾄﾞﾚｽ不正"},
      {0x20, "SMTPｱﾄﾞﾚｽ不正"},
      {0x24, "ｻｰﾊﾞｱﾄﾞﾚｽ不正"},
      {0x40, "転送ｷｬﾝｾﾙ"},
      // The public address was chosen and not found.
      {0x08, "IPｱﾄﾞﾚｽ不正"},
      // One server refused, the other not found.
      {0x14, "FTP&ﾒｰﾙ異常終了"},
      {0x22, "FTP&ﾒｰﾙ異常終了"},
      // Cancelled or timed out besides other failures.
      {0x42, "転送ｷｬﾝｾﾙ"},
      {0x44, "転送ｷｬﾝｾﾙ"},
      {0x50, "転送ｷｬﾝｾﾙ"},
      {0x52, "転送ｷｬﾝｾﾙ"},
      {0x54, "転送ｷｬﾝｾﾙ"},
      {0x60, "転送ｷｬﾝｾﾙ"},
      {0x62, "転送ｷｬﾝｾﾙ"},
      // A failed update, alone and with the sessions that failed too.
      {0x80, "URL更新異常終了"},
      {0x82, "FTP&URL更新異常終了"},
      {0x84, "FTP&URL更新異常終了"},
      {0x90, "ﾒｰﾙ&URL更新異常終了"},
      {0xA0, "ﾒｰﾙ&URL更新異常終了"},
      {0x92, "FTP&ﾒｰﾙ&URL更新異常終了"},
      {0xA4, "FTP&ﾒｰﾙ&URL更新異常終了"},
      {0xC0, "転送ｷｬﾝｾﾙ"},
      {0xD2, "転送ｷｬﾝｾﾙ"},
      // Bits that no run sets give no word.
      {0x01, ""},
      {0x41, ""},
      {0x81, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::text::ToUtf8(ResultWord(c.flags)), c.word) << std::hex << c.flags;
  }
}

}  // namespace
