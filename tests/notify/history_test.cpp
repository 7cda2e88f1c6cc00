// HISTORY.CSV: its rows and their text (RFC 4180), the times, the rows a fake
// timeline of address changes, runs and update entries writes through the
// session rig against real servers, no secret in them, and the bound with its
// trim, which a kill in the middle leaves whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "notify/history/history_csv.h"
#include "notify/history/history_log.h"
#include "notify/history/history_picture.h"
#include "notify/history/history_recorder.h"
#include "notify/update/secret_free_url.h"
#include "platform/shared_file.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/fake_clock.h"
#include "support/ftp_server.h"
#include "support/http_server.h"
#include "support/session_rig.h"

namespace {

using tests::ReadFile;
using tests::WriteFile;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HistoryCsv, RowsGoOutAsRfc4180AndComeBackTheSame) {
  const std::vector<HistoryRow> rows = {
      {"2027-01-02T17:45:06+09:00", "start", "192.0.2.7", "2001:db8::7", "転送成功"},
      {"2027-01-02T17:46:00+09:00", "update", "", "", "failed (401 badauth): https://x.example/u?a=1,b"},
      {"2027-01-02T17:47:00+09:00", "change", "192.0.2.8", "", "he said \"no\"\r\nand left"},
      {"2027-01-02T17:48:00+09:00", "end", "", "", ""},
  };
  std::string text = kHistoryHeader;
  for (const HistoryRow& row : rows) text += HistoryLine(row);
  EXPECT_TRUE(Contains(text, ",\"failed (401 badauth): https://x.example/u?a=1,b\"\r\n")) << text;
  EXPECT_TRUE(Contains(text, ",\"he said \"\"no\"\"\r\nand left\"\r\n")) << text;
  EXPECT_EQ(HistoryLine(rows[0]), "2027-01-02T17:45:06+09:00,start,192.0.2.7,2001:db8::7,転送成功\r\n");
  EXPECT_EQ(ParseHistory(text), rows);

  // A row cut short (a write that did not finish, an open quote) and a row of
  // the wrong width are left out; a file without its header still has rows.
  EXPECT_EQ(ParseHistory(text + "2027-01-02T17:49:00+09:00,start,1.2.3.4"), rows);
  EXPECT_EQ(ParseHistory(text + "2027-01-02T17:49:00+09:00,start,\"1.2.3.4,,\r\n"), rows);
  EXPECT_EQ(ParseHistory(text + "a,b,c\r\n"), rows);
  EXPECT_EQ(ParseHistory(HistoryLine(rows[0])), std::vector<HistoryRow>{rows[0]});
}

TEST(HistoryCsv, TimesCarryTheirOffsetAndTheCommandLinesDatesAreLocalMidnights) {
  const std::int64_t local = 1798911906;  // 2027-01-02 17:45:06 as a local wall time
  EXPECT_EQ(HistoryTime(local, 9 * 3600), "2027-01-02T17:45:06+09:00");
  EXPECT_EQ(HistoryTime(local, -(3 * 3600 + 30 * 60)), "2027-01-02T17:45:06-03:30");
  EXPECT_EQ(HistoryTime(0, 0), "1970-01-01T00:00:00+00:00");
  EXPECT_EQ(HistoryUtcSeconds("2027-01-02T17:45:06+09:00"), local - 9 * 3600);
  EXPECT_EQ(HistoryUtcSeconds("2027-01-02T17:45:06Z"), local);
  EXPECT_EQ(HistoryUtcSeconds("2027-01-02T17:45:06-03:30"), local + 3 * 3600 + 30 * 60);
  for (const char* bad : {"", "2027-01-02", "2027-13-02T17:45:06Z", "2027-01-02T25:45:06Z", "2027-01-02T17:45:06",
                          "2027-01-02T17:45:06+9", "yesterday"}) {
    EXPECT_FALSE(HistoryUtcSeconds(bad)) << bad;
  }
  EXPECT_EQ(SinceUtcSeconds("2027-01-02", 9 * 3600), local - (17 * 3600 + 45 * 60 + 6) - 9 * 3600);
  EXPECT_EQ(SinceUtcSeconds("2027-01-02T17:45:06+09:00", 0), local - 9 * 3600);
  EXPECT_FALSE(SinceUtcSeconds("2027-1-2", 0));
}

TEST(HistoryUrl, NoSecretOfAnUpdateUrlIsKept) {
  struct Case {
    const char* url;
    const char* kept;
  };
  const Case cases[] = {
      {"https://bob:s3cret@dyn.example/nic/update?hostname=h.example&myip=%IPADDRESS%",
       "https://bob:***@dyn.example/nic/update?hostname=h.example&myip=%IPADDRESS%"},
      {"https://www.duckdns.org/update?domains=home&token=0f3c-77aa&ip=", "https://www.duckdns.org/update?domains=home&token=***&ip="},
      {"https://dyn.example/u?Password=hunter2&Host=x#frag", "https://dyn.example/u?Password=***&Host=x"},
      {"https://hooks.example/ip", "https://hooks.example/ip"},
  };
  for (const Case& c : cases) EXPECT_EQ(SecretFreeUrl(c.url), c.kept) << c.url;
}

// A day of a fake clock: an address change, a run that uploads, the address
// changing again, a run whose update entries are updated, unchanged and
// refused. Every row has its time, event, addresses and detail, and the file
// holds neither the FTP password nor the URL's password or token.
TEST(HistoryRecorder, AFakeDayThroughTheSessionRigWritesItsRows) {
  tests::FakeClock clock(8, 0);
  tests::SessionRig rig;
  std::string logged;
  HistoryRecorder history(rig.run, [&logged](const std::string& line) { logged += line; });

  history.AddressSeen("192.0.2.7", "");
  history.AddressSeen("192.0.2.7", "");  // the same: no row
  tests::FtpServer ftp;
  WriteFile(rig.cwd.file("page.htm"), "<p>%IPADDRESS%</p>\r\n");
  rig.SetFtp(ftp.address(), "page.htm");
  clock.Advance(60);
  rig.run.SetCause(TransferRun::Cause::Manual);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());

  clock.Advance(4 * 3600);
  history.AddressSeen("192.0.2.9", "2001:db8::9");
  rig.settings.m_bFtp = 0;
  rig.settings.m_strAddress = "192.0.2.9";
  rig.settings.m_bUrl = 1;
  tests::HttpServer server({"200:good 192.0.2.9", "200:nochg 192.0.2.9", "401:badauth"});
  const std::string base = server.base();
  WriteFile(rig.cwd.file("UPDATE.LST"), base + "/a?hostname=h&myip=%IPADDRESS%\r\n" + base + "/b?token=T0K3N\r\n" +
                                            "http://127.0.0.1:" + base.substr(base.rfind(':') + 1) + "/c?pw=hunter2\r\n");
  clock.Advance(30);
  rig.run.SetCause(TransferRun::Cause::AddressChange);
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  clock.Advance(3600);
  rig.settings.m_bUrl = 0;
  rig.Start(2);  // nothing set up for the end notification
  ASSERT_TRUE(rig.WaitUntilIdle());

  const std::string text = ReadFile(rig.cwd.file("HISTORY.CSV"));
  EXPECT_EQ(text.rfind(kHistoryHeader, 0), 0u) << text;
  const std::vector<HistoryRow> rows = ParseHistory(text);
  std::vector<std::string> seen;
  for (const HistoryRow& row : rows) {
    seen.push_back(row.time.substr(11, 8) + " " + row.event + " " + row.address + " " + row.address6 + " " + row.detail);
  }
  const std::string b = base;
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "08:00:00 change 192.0.2.7  ",
                      "08:01:00 manual " + std::string(tests::SessionRig::kAddress) + "  転送成功",
                      "12:01:00 change 192.0.2.9  192.0.2.7",
                      "12:01:00 change 192.0.2.9 2001:db8::9 ",
                      "12:01:30 update 192.0.2.9  updated: " + b + "/a?hostname=h&myip=%IPADDRESS%",
                      "12:01:30 update 192.0.2.9  unchanged: " + b + "/b?token=***",
                      "12:01:30 update 192.0.2.9  failed (401 badauth): " + b + "/c?pw=***",
                      "12:01:30 change-run 192.0.2.9  URL更新異常終了",
                      "13:01:30 end 192.0.2.9  ファイル無",
                  }))
      << text;
  for (const char* secret : {"s3cret", "T0K3N", "hunter2"}) EXPECT_FALSE(Contains(text, secret)) << secret;
  EXPECT_EQ(logged, "");
}

// A file that cannot be written costs one log line, not one per row, and
// never the run.
TEST(HistoryRecorder, AFileThatCannotBeWrittenCostsALogLine) {
  tests::SessionRig rig;
  std::filesystem::create_directory(rig.cwd.file("HISTORY.CSV"));  // not a file
  std::string logged;
  HistoryRecorder history(rig.run, [&logged](const std::string& line) { logged += line; });
  rig.Start();  // nothing set up
  ASSERT_TRUE(rig.WaitUntilIdle());
  rig.Start();
  ASSERT_TRUE(rig.WaitUntilIdle());
  EXPECT_EQ(logged.find("The history could not be written to HISTORY.CSV"), 0u) << logged;
  EXPECT_EQ(logged.find("The history", 1), std::string::npos) << logged;
  EXPECT_FALSE(rig.run.TransferBusy());
}

std::string RowsText(int first, int count) {
  std::string text = kHistoryHeader;
  for (int i = first; i < first + count; ++i) {
    text += HistoryLine({"2027-01-02T17:45:06+09:00", "start", "192.0.2." + std::to_string(i % 250), "",
                         "row " + std::to_string(i)});
  }
  return text;
}

// Past its bound the file keeps its newest rows: one replace when it has
// more rows, or more bytes, than allowed; below the bound nothing is cut.
TEST(HistoryLog, PastItsBoundTheNewestRowsAreKept) {
  tests::CurrentDirectory cwd;
  HistoryLog log;
  WriteFile(cwd.file("HISTORY.CSV"), RowsText(0, static_cast<int>(HistoryLog::kMaxRows) - 1));
  ASSERT_TRUE(log.Append({"t", "start", "", "", "row last but one"}));
  std::optional<std::vector<HistoryRow>> rows = log.Read();
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), HistoryLog::kMaxRows);
  EXPECT_EQ(rows->front().detail, "row 0");

  ASSERT_TRUE(log.Append({"t", "start", "", "", "row newest"}));
  rows = log.Read();
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), HistoryLog::kTrimRows);
  EXPECT_EQ(rows->back().detail, "row newest");
  EXPECT_EQ(rows->front().detail, "row " + std::to_string(HistoryLog::kMaxRows - HistoryLog::kTrimRows + 1));
  EXPECT_EQ(ReadFile(cwd.file("HISTORY.CSV")).rfind(kHistoryHeader, 0), 0u);

  // Long rows: the bytes bound.
  const std::string wide(400, 'x');
  std::string text = kHistoryHeader;
  for (int i = 0; text.size() < HistoryLog::kMaxBytes; ++i) text += HistoryLine({"t", "update", "", "", wide + std::to_string(i)});
  WriteFile(cwd.file("HISTORY.CSV"), text);
  HistoryLog fresh;
  ASSERT_TRUE(fresh.Append({"t", "start", "", "", "after"}));
  const auto size = std::filesystem::file_size(cwd.file("HISTORY.CSV"));
  EXPECT_LE(size, static_cast<std::uintmax_t>(HistoryLog::kTrimBytes));
  EXPECT_GT(size, static_cast<std::uintmax_t>(HistoryLog::kTrimBytes) - 500);
  EXPECT_EQ(fresh.Read()->back().detail, "after");
}

// A trim killed at any moment leaves the file whole: the old text or the new,
// never a mix or a cut; appends that come meanwhile are not lost by the one
// that survives.
TEST(HistoryLog, AKillInTheMiddleOfATrimLeavesTheFileWhole) {
  tests::CurrentDirectory cwd;
  const std::string old = RowsText(0, 20000);  // ~1.3 MB, past both bounds
  const std::string trimmed = HistoryLog::Trimmed(old);
  ASSERT_LT(trimmed.size(), old.size());
  std::mt19937 random(31);
  int killedMidway = 0;
  for (int round = 0; round < 25; ++round) {
    WriteFile(cwd.file("HISTORY.CSV"), old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HistoryLog log;
      _exit(log.Trim() ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++killedMidway;
    const std::string now = ReadFile(cwd.file("HISTORY.CSV"));
    EXPECT_TRUE(now == old || now == trimmed) << "round " << round << ": " << now.size() << " bytes";
    for (const auto& entry : std::filesystem::directory_iterator(cwd.path())) {
      if (entry.path().filename().string().rfind(".HISTORY.CSV.", 0) == 0) std::filesystem::remove(entry.path());
    }
  }
  EXPECT_GT(killedMidway, 0) << "no kill came before the trim's end";
}

TEST(HistoryPicture, BandsLastFromWhenAnAddressWasSeenToItsChange) {
  const std::vector<HistoryRow> rows = {
      {"2027-01-02T00:00:00Z", "change", "192.0.2.1", "", ""},
      {"2027-01-02T00:10:00Z", "start", "192.0.2.1", "2001:db8::1", "転送成功"},
      {"2027-01-02T06:00:00Z", "change", "192.0.2.2", "2001:db8::1", "192.0.2.1"},
      {"2027-01-02T06:00:30Z", "change-run", "192.0.2.2", "2001:db8::1", "FTP異常終了"},
      {"2027-01-02T06:00:31Z", "update", "192.0.2.2", "", "updated: https://x"},
      {"bad time", "start", "192.0.2.9", "", ""},
  };
  const std::int64_t now = *HistoryUtcSeconds("2027-01-02T12:00:00Z");
  const HistoryPicture p = BuildHistoryPicture(rows, now);
  ASSERT_EQ(p.bands.size(), 3u);
  const std::int64_t day = *HistoryUtcSeconds("2027-01-02T00:00:00Z");
  EXPECT_EQ(p.bands[0].address, "192.0.2.1");
  EXPECT_EQ(p.bands[0].from, day);
  EXPECT_EQ(p.bands[0].to, day + 6 * 3600);
  EXPECT_FALSE(p.bands[0].held);
  EXPECT_EQ(p.bands[1].address, "192.0.2.2");
  EXPECT_EQ(p.bands[1].to, now);
  EXPECT_TRUE(p.bands[1].held);
  EXPECT_EQ(p.bands[2].family, 6);
  EXPECT_EQ(p.bands[2].from, day + 600);
  EXPECT_EQ(p.bands[2].to, now);
  ASSERT_EQ(p.marks.size(), 3u);
  EXPECT_TRUE(p.marks[0].success);
  EXPECT_FALSE(p.marks[1].success);
  EXPECT_TRUE(p.marks[2].update);
  EXPECT_TRUE(p.marks[2].success);
}

}  // namespace
