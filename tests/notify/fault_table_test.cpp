// The fault table: the FTP and the mail session, driven through the transfer
// run, against one scripted server (tests/support/scripted/fault_server.py)
// that plays the dialogue and breaks it at one step the way the row says. Each
// row states the run's result word and the longest time it may take; the
// window stays responsive throughout, and the run after it (the server's
// second connection, without a fault) succeeds.
//
// A dialogue of another transfer mode is a list of steps in the server and a
// StepTable here; its rows come from the same faults.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "notify/session/server_session.h"
#include "settings/globals.h"
#include "support/modal.h"
#include "support/response_probe.h"
#include "support/server_process.h"
#include "support/session_rig.h"

namespace {

using tests::SessionRig;

constexpr int kTimeoutSec = 2;
// The bounds, in milliseconds, with a margin of a second for a loaded machine.
constexpr int kMargin = 1000;
constexpr int kImmediate = 1000 + kMargin;                        // refusals, closes, replies that go on
constexpr int kTimedOut = kTimeoutSec * 1000 + 1000 + kMargin;     // the time-out plus a second
constexpr int kQuitWait = static_cast<int>(kQuitWaitMs) + 1000 + kMargin;  // "quit" left unanswered
// A posted message is handled within this, throughout: a step that blocks the
// window (a wait for a connection or a reply) holds it for the time-out (two
// seconds) or more; a loaded machine's scheduling holds it for a few hundred
// milliseconds at worst.
constexpr long kResponsiveMs = 600;

constexpr const char* kSuccess = "転送成功";
constexpr const char* kCancelled = "転送ｷｬﾝｾﾙ";
constexpr const char* kFtpFailed = "FTP異常終了";
constexpr const char* kMailFailed = "ﾒｰﾙ異常終了";

// What a fault at one step of a dialogue gives.
struct Step {
  const char* name;    // the reply that the fault replaces
  const char* broken;  // the result when the reply is refused, garbled or the connection goes
  int brokenMs;
  const char* silent;  // the result when no reply comes
  int silentMs;
};

struct Dialogue {
  const char* name;  // the server's name for it
  std::vector<Step> steps;
  bool ftp = true;
  bool passive = false;
};

// The FTP steps before the data connection's command, and those after it.
const std::vector<Step> kFtpLogin{
    {"greeting", kFtpFailed, kImmediate, kCancelled, kTimedOut},
    {"user", kFtpFailed, kImmediate, kCancelled, kTimedOut},
    {"pass", kFtpFailed, kImmediate, kCancelled, kTimedOut},
    {"cwd", kFtpFailed, kImmediate, kCancelled, kTimedOut},
    {"type", kFtpFailed, kImmediate, kCancelled, kTimedOut},
};
const std::vector<Step> kFtpUpload{
    {"stor", kFtpFailed, kImmediate, kCancelled, kTimedOut},
    {"transfer_end", kFtpFailed, kImmediate, kCancelled, kTimedOut},
    // The file has gone out: whatever the answer to "quit", the run succeeded.
    {"quit", kSuccess, kImmediate, kSuccess, kQuitWait},
};

std::vector<Step> Steps(std::vector<Step> login, const std::vector<Step>& data, const std::vector<Step>& upload) {
  login.insert(login.end(), data.begin(), data.end());
  login.insert(login.end(), upload.begin(), upload.end());
  return login;
}

const Dialogue kFtp{"ftp", Steps(kFtpLogin, {{"port", kFtpFailed, kImmediate, kCancelled, kTimedOut}}, kFtpUpload)};
// Passive mode: EPSV answered, and EPSV unknown to the server (500) and PASV
// answered. A refused EPSV is followed by PASV over IPv4, which the broken
// server refuses too.
const Dialogue kFtpEpsv{
    "ftp_epsv", Steps(kFtpLogin, {{"epsv", kFtpFailed, kImmediate, kCancelled, kTimedOut}}, kFtpUpload), true, true};
const Dialogue kFtpPasv{"ftp_pasv",
                        Steps(kFtpLogin,
                              {{"epsv_unknown", kFtpFailed, kImmediate, kCancelled, kTimedOut},
                               {"pasv", kFtpFailed, kImmediate, kCancelled, kTimedOut}},
                              kFtpUpload),
                        true, true};

const Dialogue kSmtp{"smtp",
                     {
                         {"greeting", kMailFailed, kImmediate, kCancelled, kTimedOut},
                         {"helo", kMailFailed, kImmediate, kCancelled, kTimedOut},
                         {"mail", kMailFailed, kImmediate, kCancelled, kTimedOut},
                         {"rcpt", kMailFailed, kImmediate, kCancelled, kTimedOut},
                         {"data", kMailFailed, kImmediate, kCancelled, kTimedOut},
                         {"mail_end", kMailFailed, kImmediate, kCancelled, kTimedOut},
                         {"quit", kSuccess, kImmediate, kSuccess, kQuitWait},
                     },
                     false};

struct Row {
  const Dialogue* dialogue;
  int step;
  std::string fault;
  const char* word;
  int boundMs;
};

// The given steps (all when none is given) under every fault of the reply,
// and the faults that belong to one step (the data connection, the mail data).
std::vector<Row> RowsOf(const Dialogue& d, const std::vector<Row>& special, std::vector<int> steps = {}) {
  if (steps.empty()) {
    for (int i = 0; i < static_cast<int>(d.steps.size()); ++i) steps.push_back(i);
  }
  std::vector<Row> rows;
  for (const int i : steps) {
    const Step& s = d.steps[static_cast<std::size_t>(i)];
    for (const char* fault : {"close", "reset", "garbage", "refuse4", "refuse5", "huge", "huge_open"}) {
      rows.push_back({&d, i, fault, s.broken, s.brokenMs});
    }
    rows.push_back({&d, i, "stall", s.silent, s.silentMs});
    for (const char* fault : {"pieces", "burst", "nul"}) rows.push_back({&d, i, fault, kSuccess, kImmediate});
  }
  rows.insert(rows.end(), special.begin(), special.end());
  return rows;
}

std::vector<Row> FtpRows() {
  return RowsOf(kFtp, {
                          {&kFtp, 6, "data_kept_open", kSuccess, kImmediate},
                          {&kFtp, 6, "data_back", kSuccess, kImmediate},
                          {&kFtp, 6, "data_foreign", kSuccess, kImmediate},
                      });
}

// Passive mode at the steps that differ from active mode's: the reply that
// names the data port, a data port that never accepts (the time-out cancels
// the wait for it), and the data connection's faults that apply to it.
std::vector<Row> PassiveRows() {
  std::vector<Row> rows = RowsOf(kFtpEpsv,
                                 {
                                     {&kFtpEpsv, 5, "data_no_accept", kCancelled, kTimedOut},
                                     {&kFtpEpsv, 6, "data_kept_open", kSuccess, kImmediate},
                                     {&kFtpEpsv, 6, "data_back", kSuccess, kImmediate},
                                 },
                                 {5});
  const std::vector<Row> pasv = RowsOf(kFtpPasv, {{&kFtpPasv, 6, "data_no_accept", kCancelled, kTimedOut}}, {6});
  rows.insert(rows.end(), pasv.begin(), pasv.end());
  return rows;
}

std::vector<Row> SmtpRows() {
  // The slow reader takes its mail within the time-out.
  return RowsOf(kSmtp, {{&kSmtp, 4, "slow_reader", kSuccess, kTimeoutSec * 1000}});
}

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.dialogue->name << " " << row.dialogue->steps[static_cast<std::size_t>(row.step)].name << " " << row.fault;
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
  return std::string(info.param.dialogue->passive ? std::string(info.param.dialogue->name) + "_" : "") +
         std::string(info.param.dialogue->steps[static_cast<std::size_t>(info.param.step)].name) + "_" +
         info.param.fault;
}

const std::string kUpload = "<p>%IPADDRESS%</p>\r\n";
const std::string kUploaded = std::string("<p>") + SessionRig::kAddress + "</p>\r\n";

void Configure(SessionRig& rig, const Row& row, const std::string& server) {
  if (row.dialogue->ftp) {
    tests::WriteFile(rig.cwd.file("a.html"), kUpload);
    rig.SetFtp(server, "a.html");
    rig.settings.m_bFtpPassive = row.dialogue->passive ? 1 : 0;
  } else {
    tests::WriteFile(rig.cwd.file("MAIL.LST"), "a@example.jp\r\n");
    tests::WriteFile(rig.cwd.file("mail.txt"), "Subject: address\r\n\r\n%IPADDRESS%\r\n");
    rig.SetMail(server, "mail.txt");
  }
}

class FaultTable : public testing::TestWithParam<Row> {};

TEST_P(FaultTable, Row) {
  const Row& row = GetParam();
  tests::ServerProcess server("scripted/fault_server.py",
                              {row.dialogue->name, row.fault, std::to_string(row.step)});
  tests::ResponseProbe probe;
  {
    SessionRig rig;
    g_nTimeoutSec = kTimeoutSec;
    Configure(rig, row, server.address());
    QElapsedTimer clock;
    clock.start();
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle(row.boundMs + 10000)) << rig.host.log;
    const qint64 took = clock.elapsed();
    EXPECT_EQ(rig.host.Status(), row.word) << rig.host.log;
    EXPECT_LE(took, row.boundMs) << rig.host.log;
    // A time-out ends the run, not something earlier.
    if (std::string(row.word) == kCancelled) {
      EXPECT_GE(took, kTimeoutSec * 1000 - 100);
    }
  }
  {
    SessionRig rig;
    Configure(rig, row, server.address());
    rig.Start();
    ASSERT_TRUE(rig.WaitUntilIdle(kTimedOut + 10000)) << rig.host.log;
    EXPECT_EQ(rig.host.Status(), kSuccess) << rig.host.log;
  }
  RecordProperty("longest_wait_ms", static_cast<int>(probe.LongestWaitMs()));
  EXPECT_GT(probe.Handled(), 0);
  EXPECT_LT(probe.LongestWaitMs(), kResponsiveMs);

  // Whatever a run reported as a success reached the server whole.
  const std::vector<std::string> transcript = server.Transcript();
  // The server notes "data: N bytes" for an upload, "mail: N bytes" for mail data.
  const auto isDelivery = [&](const std::string& line) {
    if (row.dialogue->ftp) return line == "data: " + std::to_string(kUploaded.size()) + " bytes";
    const std::string digits = line.size() > 12 ? line.substr(6, line.size() - 12) : std::string();
    return line.rfind("mail: ", 0) == 0 && line.size() > 12 && line.compare(line.size() - 6, 6, " bytes") == 0 &&
           digits.find_first_not_of("0123456789") == std::string::npos;
  };
  const auto deliveries = std::count_if(transcript.begin(), transcript.end(), isDelivery);
  EXPECT_GE(deliveries, std::string(row.word) == kSuccess ? 2 : 1) << testing::PrintToString(transcript);
}

// The probe itself: a GUI thread held for a second shows as a wait beyond the
// bound, though the process's other threads go on (on a loaded machine less
// than the whole second: the machine's own holds are left out).
TEST(ResponseProbe, SeesAGuiThreadThatIsHeld) {
  tests::ResponseProbe probe;
  tests::WaitFor([] { return false; }, 100);
  EXPECT_LT(probe.LongestWaitMs(), kResponsiveMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  tests::WaitFor([] { return false; }, 100);
  EXPECT_GT(probe.LongestWaitMs(), kResponsiveMs);
}

INSTANTIATE_TEST_SUITE_P(Ftp, FaultTable, testing::ValuesIn(FtpRows()), RowName);
INSTANTIATE_TEST_SUITE_P(FtpPassive, FaultTable, testing::ValuesIn(PassiveRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Mail, FaultTable, testing::ValuesIn(SmtpRows()), RowName);

}  // namespace
