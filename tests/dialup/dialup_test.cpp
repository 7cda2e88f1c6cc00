// The dial-up helper against a scripted nmcli: the phonebook's words, the active
// connections with their handles, dial and hang-up.
#include "dialup/dialup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/register_message.h"
#include "platform/remote_access.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/fake_nmcli.h"
#include "support/modal.h"

namespace {

using platform::text::Sjis;
using tests::FakeNmcli;

void NextTurn() {
  platform::ProcessPendingMessages();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::string> EntryNames(int count) {
  CDialup dialup;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(dialup.GetEntryName(i));
  return names;
}

TEST(DialupHelper, GivesTheEntriesOrSaysWhyThereAreNone) {
  struct Case {
    const char* what;
    std::vector<std::string> profiles;
    int failure;  // nmcli's exit code for every command; 0 none, -1 nmcli missing
    std::vector<std::string> names;  // GetEntryName (0), (1), (2): a word for every index
  };
  const Case cases[] = {
      {"entries", {"ISP A:u1:gsm", "LAN:u2:802-3-ethernet", "ISP\\:B:u3:pppoe"}, 0, {"ISP A", "ISP:B", ""}},
      {"a Japanese name", {"プロバイダ:u1:bluetooth"}, 0, {Sjis("プロバイダ"), "", ""}},
      {"no entry among the profiles", {"LAN:u2:802-3-ethernet", "Home:u4:802-11-wireless"}, 0,
       {Sjis("ありません"), Sjis("ありません"), Sjis("ありません")}},
      {"no profile at all", {}, 0, {Sjis("ありません"), Sjis("ありません"), Sjis("ありません")}},
      {"NetworkManager not running", {"ISP A:u1:gsm"}, 8, {Sjis("エラー"), Sjis("エラー"), Sjis("エラー")}},
      {"nmcli missing", {}, -1, {Sjis("エラー"), Sjis("エラー"), Sjis("エラー")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto nmcli = c.failure < 0 ? std::make_unique<FakeNmcli>(FakeNmcli::Missing{}) : std::make_unique<FakeNmcli>();
    nmcli->SetProfiles(c.profiles);
    if (c.failure > 0) nmcli->Fail(c.failure, "NetworkManager is not running.");
    NextTurn();
    EXPECT_EQ(EntryNames(3), c.names);
  }
}

TEST(DialupHelper, NameEachConnectionAndKeepItsHandle) {
  FakeNmcli nmcli;
  nmcli.SetProfiles({"ISP A:u1:gsm", "ISP B:u3:pppoe"});
  nmcli.SetActive({"LAN:u2:802-3-ethernet:eth0:activated", "ISP B:u3:pppoe:ppp0:activated",
                   "ISP A:u1:gsm:cdc-wdm0:activating"});
  NextTurn();
  CDialup dialup;
  EXPECT_EQ(dialup.GetConnectionName(0), "ISP B");
  const std::uintptr_t b = dialup.m_hConn;
  EXPECT_EQ(dialup.GetConnectionName(1), "ISP A");
  const std::uintptr_t a = dialup.m_hConn;
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(dialup.GetConnectionName(2), "");
  EXPECT_EQ(dialup.m_hConn, a);  // only a connection found changes it

  nmcli.Fail(8, "NetworkManager is not running.");
  NextTurn();
  EXPECT_EQ(dialup.GetConnectionName(0), "");
  EXPECT_EQ(dialup.m_hConn, a);
}

TEST(DialupHelper, RegistersTheDialEventAndHangsUpItsHandle) {
  FakeNmcli nmcli;
  nmcli.SetProfiles({"ISP A:u1:gsm"});
  nmcli.SetActivation({"device cdc-wdm0 50", "device cdc-wdm0 50", "device cdc-wdm0 50", "connected"});
  NextTurn();
  platform::Window window;
  CDialup dialup;
  ASSERT_EQ(dialup.Dial("ISP A", &window), 1);
  EXPECT_EQ(dialup.m_nDialEventMsg, platform::RegisterWindowMessage("RasDialEvent"));
  EXPECT_NE(dialup.m_hConn, 0u);
  EXPECT_TRUE(tests::WaitFor([&] { return nmcli.CountCalls("--wait 90 connection up uuid u1") == 1; }));

  dialup.HangUp();
  EXPECT_EQ(dialup.m_hConn, 0u);
  EXPECT_TRUE(tests::WaitFor([&] { return nmcli.CountCalls("connection down uuid u1") == 1; }));
  platform::CancelDialNotificationsFor(&window);
  NextTurn();
}

TEST(DialupHelper, GivesZeroWhenTheDialCannotStart) {
  FakeNmcli nmcli;
  nmcli.SetProfiles({"ISP A:u1:gsm"});
  NextTurn();
  platform::Window window;
  CDialup dialup;
  dialup.m_hConn = 99;
  EXPECT_EQ(dialup.Dial("ISP Z", &window), 0);
  EXPECT_EQ(dialup.m_hConn, 0u);
  EXPECT_NE(dialup.m_nDialEventMsg, 0u);
  EXPECT_EQ(nmcli.CountCalls("--wait"), 0);
}

}  // namespace
