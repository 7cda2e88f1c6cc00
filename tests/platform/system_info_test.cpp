// The running system's name and release, its memory, and the clipboard text.
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSysInfo>
#include <fstream>
#include <sstream>

#include "platform/clipboard.h"
#include "platform/text.h"

namespace {

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(SystemInfo, NamesTheKernelAndItsRelease) {
  const std::string expected = FirstLine("/proc/sys/kernel/ostype") + " " + QSysInfo::kernelVersion().toStdString();
  EXPECT_EQ(platform::GetSystemVersionText(), expected);
  EXPECT_EQ(expected.rfind("Linux ", 0), 0u);
}

TEST(SystemInfo, GivesTheTotalMemoryThatProcMeminfoShows) {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  while (in >> key && key != "MemTotal:") in.ignore(1 << 10, '\n');
  in >> kib;
  ASSERT_GT(kib, 0u);
  EXPECT_EQ(platform::GetTotalMemoryBytes(), kib * 1024);
}

TEST(Clipboard, HoldsTheCp932TextAsPlainText) {
  platform::SetClipboardText(platform::text::Sjis("192.0.2.1\r\n"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("192.0.2.1\r\n"));
  platform::SetClipboardText(platform::text::Sjis("ｱﾄﾞﾚｽ 〓\r\n"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("ｱﾄﾞﾚｽ 〓\r\n"));
}

}  // namespace
