// The Windows version text, row by row of its table.
#include "notify/windows_version.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  WindowsVersion v;  // major, minor, build, platform id
  const char* expected;
};

TEST(GetWindowsVersionText, AppendsThePartTheFieldsSelect) {
  const Case cases[] = {
      {{5, 0, 2195, 2}, "Microsoft Windows 2000"},
      {{5, 1, 2600, 2}, "Microsoft Windows "},
      {{5, 2, 3790, 2}, "Microsoft Windows "},
      {{4, 0, 1381, 2}, "Microsoft Windows NT4.0.1381"},
      {{3, 51, 1057, 2}, "Microsoft Windows NT3.51.1057"},
      {{6, 1, 0x10001DB1, 2}, "Microsoft Windows NT6.1.268443057"},  // the whole build number
      {{4, 0, 0x040003B6, 1}, "Microsoft Windows 95"},
      {{4, 10, 0x040A07CE, 1}, "Microsoft Windows 98"},              // low 16 bits 1998
      {{4, 10, 0x040A08AE, 1}, "Microsoft Windows 98 Second Edition"},  // 2222
      {{4, 10, 0x040A0001, 1}, "Microsoft Windows "},
      {{4, 90, 0x045A0BB8, 1}, "Microsoft Windows "},
      {{3, 95, 0x0003005F, 0}, "Microsoft Windows 3.95.95"},         // low 16 bits only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetWindowsVersionText(c.v), c.expected)
        << c.v.dwPlatformId << ' ' << c.v.dwMajorVersion << '.' << c.v.dwMinorVersion << '.' << c.v.dwBuildNumber;
  }
}

}  // namespace
