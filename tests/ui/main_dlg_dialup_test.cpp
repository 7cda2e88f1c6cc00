// Dial-up control in the main window, against a scripted nmcli: button 1037 and
// the popup's commands, the status words of a dial's progress, the address
// refresh, and the start notification that waits for the dial.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "dialup/dialup.h"
#include "notify/transfer_run.h"
#include "dialup/dialup.h"
#include "net/net_conn.h"
#include "platform/remote_access.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "support/fake_adapters.h"
#include "support/fake_nmcli.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

using platform::text::Sjis;
using tests::FakeNmcli;

constexpr int kDialButton = 1037;
constexpr int kTransferButton = 1018;
constexpr UINT kConnected = platform::RASCS_Connected;
constexpr UINT kDisconnected = platform::RASCS_Disconnected;
const char kNewAddress[] = "198.51.100.7";

void NextTurn() {
  platform::ProcessPendingMessages();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The status line's word without its time suffix " (HH:MM)".
std::string WordOf(const std::string& status) {
  const std::size_t n = status.size();
  return n >= 8 && status.compare(n - 8, 2, " (") == 0 ? status.substr(0, n - 8) : status;
}

// The main window, recording each dial event with the status word it left.
class RecordingDlg : public CMainDlg {
 public:
  struct Event {
    UINT state;
    UINT error;
    std::string word;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CMainDlg::WindowProc(message, wParam, lParam);
    if (g_Dialup.m_nDialEventMsg != 0 && message == g_Dialup.m_nDialEventMsg) {
      events.push_back({static_cast<UINT>(wParam), static_cast<UINT>(lParam), WordOf(GetDlgItem(1048).GetText())});
    }
    return result;
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (const Event& e : events) words.push_back(e.word);
    return words;
  }
  std::vector<Event> events;
};

void ResetState() {
  g_bRasConnected = 0;
  g_bDialForTransfer = 0;
  g_bTransferBusy = 0;
  g_Dialup.m_hConn = 0;
  g_nDialupAdapterNo = 0;
  g_nAdapterNo = 0;
  g_nMaxAdapterNo = 0;
}

class Window {
 public:
  explicit Window(bool nmcliMissing = false)
      : nmcli(nmcliMissing ? std::make_unique<FakeNmcli>(FakeNmcli::Missing{}) : std::make_unique<FakeNmcli>()) {
    ResetState();
    dlg = std::make_unique<RecordingDlg>();  // loads the (absent) settings
  }
  ~Window() {
    platform::CancelDialNotificationsFor(dlg.get());
    platform::CancelLookupsFor(dlg.get());
    dlg.reset();
    NextTurn();
    ResetState();
  }

  // Opens the window once the scripted world is set, and waits for its first
  // address list.
  void Open() {
    NextTurn();
    dlg->Create();
    EXPECT_TRUE(tests::WaitFor([&] { return dlg->GetDlgItem(1036).GetCount() > 0; }));
  }

  // A start notification that waits for its dial, as the minute tick leaves it.
  void WaitingStart() {
    g_bTransferBusy = 1;
    g_bDialForTransfer = 1;
    dlg->GetDlgItem(kTransferButton).SetText(Sjis("転送ｷｬﾝｾﾙ"));
    dlg->GetDlgItem(kTransferButton).Enable(false);
  }
  void ExpectReleased() const {
    EXPECT_EQ(g_bDialForTransfer, 0);
    EXPECT_TRUE(dlg->GetDlgItem(kTransferButton).IsEnabled());
  }

  void Command(UINT id) {
    NextTurn();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  std::string Word() const { return WordOf(dlg->GetDlgItem(1048).GetText()); }
  platform::Control Button() const { return dlg->GetDlgItem(kDialButton); }
  std::vector<std::string> Items(int id) const {
    std::vector<std::string> items;
    platform::Control list = dlg->GetDlgItem(id);
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetItemText(i));
    return items;
  }
  bool AddressListShows(const std::string& address) const {
    const std::vector<std::string> items = Items(1036);
    return std::find(items.begin(), items.end(), address) != items.end();
  }
  bool WaitForEvent(UINT state) {
    return tests::WaitFor([&] { return !dlg->events.empty() && dlg->events.back().state == state; }, 10000);
  }
  bool WaitForError() {
    return tests::WaitFor([&] { return !dlg->events.empty() && dlg->events.back().error != 0; }, 10000);
  }

  std::unique_ptr<FakeNmcli> nmcli;
  tests::FakeAdapters adapters{{"192.0.2.1"}};
  tests::CurrentDirectory cwd;
  std::unique_ptr<RecordingDlg> dlg;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DialupControl, APhonebookWithoutEntriesIsNotDialled) {
  struct Case {
    const char* what;
    bool missing;
    int failure;
    std::string item;
    std::string word;
    std::string reason;  // what the log says of an unreadable phonebook
  };
  const Case cases[] = {
      {"no profile a user dials", false, 0, Sjis("ありません"), Sjis("接続先未設定"), ""},
      {"NetworkManager not running", false, 8, Sjis("エラー"), Sjis("エラー"), "NetworkManager is not running"},
      {"nmcli missing", true, 0, Sjis("エラー"), Sjis("エラー"), "nmcli not found"},
      {"nmcli fails otherwise", false, 2, Sjis("エラー"), Sjis("エラー"), "nmcli failed with exit status 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w(c.missing);
    w.nmcli->SetProfiles({"Wired connection 1:u9:802-3-ethernet"});
    if (c.failure != 0) w.nmcli->Fail(c.failure, "NetworkManager is not running.");
    w.Open();
    EXPECT_EQ(w.Items(1045), std::vector<std::string>{c.item});
    const std::string log = w.dlg->GetDlgItem(1021).GetText();
    if (c.reason.empty()) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_EQ(Count(log, c.reason), 1) << log;
    }
    w.WaitingStart();

    w.Command(kDialButton);
    EXPECT_EQ(w.Word(), c.word);
    // The reason stands in the log once; a log emptied since (a transfer run
    // empties it) gets it again.
    EXPECT_EQ(w.dlg->GetDlgItem(1021).GetText(), log);
    w.dlg->m_strLog.clear();
    w.dlg->GetDlgItem(1021).SetText("");
    w.Command(kDialButton);
    if (!c.reason.empty()) {
      EXPECT_EQ(Count(w.dlg->GetDlgItem(1021).GetText(), c.reason), 1);
    }
    EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
    EXPECT_TRUE(w.Button().IsEnabled());
    EXPECT_EQ(g_bRasConnected, 0);
    w.ExpectReleased();
    EXPECT_EQ(g_bTransferBusy, 1);  // released, not run: it stays started
    EXPECT_EQ(w.nmcli->CountCalls("--wait"), 0);
  }
}

TEST(DialupControl, AConnectionUpAtStartIsTheProgramsOwn) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActive({"ISP A:u1:gsm:cdc-wdm0:activated"});
  w.Open();
  EXPECT_EQ(g_bRasConnected, 1);
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
}

TEST(DialupControl, AnEntryConnectedByAnotherProgramIsTakenOverWithoutADial) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm", "ISP B:u2:pppoe"});
  g_nDialupAdapterNo = 1;
  w.Open();
  ASSERT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  // Both come up after the window opened; the chosen one is found whichever it is.
  w.nmcli->SetActive({"ISP A:u1:gsm:cdc-wdm0:activated", "ISP B:u2:pppoe:ppp0:activated"});
  w.WaitingStart();

  w.Command(kDialButton);
  EXPECT_EQ(w.Word(), Sjis("使用中"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
  EXPECT_EQ(g_bRasConnected, 1);
  w.ExpectReleased();  // and started
  EXPECT_EQ(w.nmcli->CountCalls("--wait"), 0);
}

TEST(DialupControl, ASuccessfulDialShowsItsProgressAndHangsUpOnTheNextPress) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 50", "device cdc-wdm0 70", "device cdc-wdm0 80", "connected"});
  w.Open();
  w.adapters.Set({"192.0.2.1", kNewAddress});
  w.WaitingStart();

  w.Command(kDialButton);
  EXPECT_EQ(w.Word(), Sjis("ダイアル中"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
  EXPECT_FALSE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 1);
  EXPECT_EQ(g_bDialForTransfer, 1);  // still waiting

  ASSERT_TRUE(w.WaitForEvent(kConnected));
  EXPECT_EQ(w.dlg->Words(),
            (std::vector<std::string>{Sjis("認証中"), Sjis("ログオン中"), Sjis("ログオン済"), Sjis("接続成功")}));
  EXPECT_TRUE(w.Button().IsEnabled());
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
  EXPECT_EQ(g_bRasConnected, 1);
  w.ExpectReleased();  // and started
  EXPECT_TRUE(tests::WaitFor([&] { return w.AddressListShows(kNewAddress); }));

  w.Command(kDialButton);
  EXPECT_EQ(w.Word(), Sjis("切断"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  EXPECT_EQ(g_bRasConnected, 0);
  EXPECT_TRUE(tests::WaitFor([&] { return w.nmcli->CountCalls("connection down uuid u1") == 1; }));
}

TEST(DialupControl, AFailedDialReleasesTheWaitingRunAndHangsUpItsHandle) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 50", "fail 4 The line is busy."});
  w.Open();
  w.adapters.Set({"192.0.2.1", kNewAddress});
  w.WaitingStart();

  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForError());
  EXPECT_EQ(w.dlg->Words(), (std::vector<std::string>{Sjis("認証中"), Sjis("接続エラー")}));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  EXPECT_TRUE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 0);
  w.ExpectReleased();
  EXPECT_EQ(g_bTransferBusy, 1);  // not run: the user cancels it
  EXPECT_EQ(w.dlg->GetDlgItem(kTransferButton).GetText(), Sjis("転送ｷｬﾝｾﾙ"));
  EXPECT_EQ(g_Dialup.m_hConn, 0u);
  EXPECT_TRUE(tests::WaitFor([&] { return w.nmcli->CountCalls("connection down uuid u1") == 1; }));
  EXPECT_TRUE(tests::WaitFor([&] { return w.AddressListShows(kNewAddress); }));
}

TEST(DialupControl, ADialThatCannotStartShowsDialFailure) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.Open();
  w.nmcli->SetProfiles({});  // the profile was deleted after the list was filled
  w.WaitingStart();

  w.Command(kDialButton);
  EXPECT_EQ(w.Word(), Sjis("ダイアル失敗"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  EXPECT_TRUE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 0);
  w.ExpectReleased();
}

TEST(DialupControl, HangingUpAfterTheLineDroppedOnlyResetsTheState) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 70", "connected"});
  w.Open();
  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForEvent(kConnected));

  w.adapters.Set({"192.0.2.1", kNewAddress});
  w.nmcli->SetActive({});  // the line drops
  ASSERT_TRUE(w.WaitForEvent(kDisconnected));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
  EXPECT_TRUE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 1);
  EXPECT_TRUE(tests::WaitFor([&] { return w.AddressListShows(kNewAddress); }));

  w.Command(kDialButton);
  EXPECT_EQ(w.Word(), Sjis("切断"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  EXPECT_EQ(g_bRasConnected, 0);
  EXPECT_EQ(w.nmcli->CountCalls("connection down"), 0);
}

TEST(DialupControl, ThePopupHangsUpADialInProgress) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 50", "device cdc-wdm0 50", "device cdc-wdm0 50", "connected"});
  w.Open();
  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForEvent(platform::RASCS_StartAuthentication));
  ASSERT_FALSE(w.Button().IsEnabled());

  w.Command(ID_MENU_HANGUP);
  EXPECT_EQ(w.Word(), Sjis("切断"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  EXPECT_TRUE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 0);
  EXPECT_TRUE(tests::WaitFor([&] { return w.nmcli->CountCalls("connection down uuid u1") == 1; }));
  // The dial reports nothing more.
  const std::size_t events = w.dlg->events.size();
  tests::WaitFor([] { return false; }, 600);
  EXPECT_EQ(w.dlg->events.size(), events);
  EXPECT_EQ(w.Word(), Sjis("切断"));
}

}  // namespace
