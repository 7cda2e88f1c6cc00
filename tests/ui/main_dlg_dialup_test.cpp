// Dial-up control in the main window, against a scripted nmcli: button 1037 and
// the popup's commands, the status words of a dial's progress, the address
// refresh, and the start notification that waits for the dial.
#include <gtest/gtest.h>

#include <QComboBox>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "dialup/dialup.h"
#include "notify/run/transfer_run.h"
#include "dialup/dialup.h"
#include "net/net_conn.h"
#include "platform/remote_access.h"
#include "platform/sockets.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/tray.h"
#include "settings/globals.h"
#include "support/fake_adapters.h"
#include "support/fake_nmcli.h"
#include "support/modal.h"
#include "support/sound_capture.h"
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
// A message of the test's own, posted to see that the window handles messages.
constexpr UINT kProbe = WM_USER + 0x177;
// The failed start's line in the log.
const char kStartNotSent[] = "Start notification not sent: the dial-up failed";

void NextTurn() {
  platform::ProcessPendingMessages();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The status line's word without its time suffix " (HH:MM)".
std::string WordOf(const std::string& status) {
  const std::size_t n = status.size();
  return n >= 8 && status.compare(n - 8, 2, " (") == 0 ? status.substr(0, n - 8) : status;
}

// The main window, recording each dial event with the status word it left, and
// running onProbe when it handles kProbe.
class RecordingDlg : public CMainDlg {
 public:
  struct Event {
    UINT state;
    UINT error;
    std::string word;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kProbe) {
      ++probes;
      if (onProbe) onProbe();
      return 0;
    }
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
  int probes = 0;
  std::function<void()> onProbe;
};

void ResetState() {
  g_bRasConnected = 0;
  g_Dialup.m_hConn = 0;
}

class Window {
 public:
  explicit Window(bool nmcliMissing = false, const std::string& settings = "")
      : nmcli(nmcliMissing ? std::make_unique<FakeNmcli>(FakeNmcli::Missing{}) : std::make_unique<FakeNmcli>()) {
    ResetState();
    if (!settings.empty()) tests::WriteFile(cwd.file("TAVEK.INI"), settings);
    dlg = std::make_unique<RecordingDlg>();  // loads the settings (absent unless given)
  }
  ~Window() {
    platform::CancelDialNotificationsFor(dlg.get());
    platform::CancelLookupsFor(dlg.get());
    dlg.reset();
    NextTurn();
    ResetState();
  }

  // Opens the window once the scripted world is set, and waits for its first
  // address list and its phonebook list.
  void Open() {
    NextTurn();
    dlg->Create();
    EXPECT_TRUE(tests::WaitFor([&] { return dlg->GetDlgItem(1036).GetCount() > 0; }));
    EXPECT_TRUE(tests::WaitFor([&] { return dlg->GetDlgItem(1045).GetCount() > 0; }, 10000));
  }

  // A start notification that waits for its dial, as the minute tick leaves it.
  void WaitingStart() {
    dlg->Run().BeginRun(1);
    dlg->Run().WaitForDial();
    dlg->GetDlgItem(kTransferButton).Enable(false);
  }
  void ExpectReleased() const {
    EXPECT_FALSE(dlg->Run().WaitsForDial());
    EXPECT_TRUE(dlg->GetDlgItem(kTransferButton).IsEnabled());
  }
  // The waiting start ended as a failed run, the log saying why.
  void ExpectStartFailed(const std::string& reason) const {
    ExpectReleased();
    EXPECT_FALSE(dlg->Run().TransferBusy());
    EXPECT_EQ(dlg->GetDlgItem(kTransferButton).GetText(), Sjis("手動転送"));
    EXPECT_NE(Log().find(std::string(kStartNotSent) + " (" + reason), std::string::npos) << Log();
  }
  std::string Log() const { return dlg->GetDlgItem(1021).GetText(); }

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
  bool WaitForWord(const std::string& word) {
    return tests::WaitFor([&] { return Word() == word; }, 10000);
  }
  // Posts kProbe and waits until the window has handled it.
  bool Probe() {
    const int before = dlg->probes;
    dlg->PostMessage(kProbe, 0, 0);
    return tests::WaitFor([&] { return dlg->probes > before; });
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

TEST(DialupControl, APhonebookWithoutEntriesIsNotDialledAndTheWaitingStartFails) {
  struct Case {
    const char* what;
    bool missing;
    int failure;
    std::string item;
    std::string word;
    std::string reason;  // what the log says of an unreadable phonebook
    std::string failedBecause;  // the failed start's reason
  };
  const Case cases[] = {
      {"no profile a user dials", false, 0, Sjis("ありません"), Sjis("接続先未設定"), "",
       "no dial-up entry is set up"},
      {"NetworkManager not running", false, 8, Sjis("エラー"), Sjis("エラー"), "NetworkManager is not running",
       "the dial-up entries cannot be read"},
      {"nmcli missing", true, 0, Sjis("エラー"), Sjis("エラー"), "nmcli not found",
       "the dial-up entries cannot be read"},
      {"nmcli fails otherwise", false, 2, Sjis("エラー"), Sjis("エラー"), "nmcli failed with exit status 2",
       "the dial-up entries cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tests::SoundCapture capture;
    Window w(c.missing, "[Others Option]\r\nTasktray Check=1\r\n");
    w.nmcli->SetProfiles({"Wired connection 1:u9:802-3-ethernet"});
    if (c.failure != 0) w.nmcli->Fail(c.failure, "NetworkManager is not running.");
    w.Open();
    EXPECT_EQ(w.Items(1045), std::vector<std::string>{c.item});
    // With the dial-up off the start says nothing of the fault, and the list
    // shows no "エラー" until it is opened or a dial is asked for.
    const std::string log = w.Log();
    EXPECT_EQ(log, "");
    if (!c.reason.empty()) {
      EXPECT_EQ(w.dlg->GetDlgItem(1045).GetCurSel(), -1);
    }
    w.WaitingStart();

    w.Command(kDialButton);
    ASSERT_TRUE(w.WaitForWord(c.word));
    // The start ends as a failed run: its line after the reason, which the
    // log holds once, the failure icon and sound.
    w.ExpectStartFailed(c.failedBecause);
    if (!c.reason.empty()) {
      EXPECT_EQ(Count(w.Log(), c.reason), 1) << w.Log();
      EXPECT_EQ(w.dlg->GetDlgItem(1045).GetCurSel(), 0);
    }
    EXPECT_EQ(platform::TrayIconResource(*w.dlg, 1), 146);
    platform::WaitForSounds();
    EXPECT_TRUE(capture.Played());

    // A log emptied since (a transfer run empties it) gets the reason again.
    w.dlg->m_settings.m_strLog.clear();
    w.dlg->GetDlgItem(1021).SetText("");
    w.Command(kDialButton);
    ASSERT_TRUE(w.WaitForWord(c.word));
    if (!c.reason.empty()) {
      EXPECT_EQ(Count(w.Log(), c.reason), 1);
    }
    EXPECT_EQ(Count(w.Log(), kStartNotSent), 0);  // no start waited this time
    EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
    EXPECT_TRUE(w.Button().IsEnabled());
    EXPECT_EQ(g_bRasConnected, 0);
    EXPECT_EQ(w.nmcli->CountCalls("--wait"), 0);
  }
}

// An unreadable phonebook is told where the dial-up is used: at the start
// with "RAS Timer" on, when the list is opened, when "RAS接続にﾀｲﾏｰを使う" is
// ticked; once while the log holds it.
TEST(DialupControl, AnUnreadablePhonebookIsToldOnlyWhereTheDialupIsUsed) {
  const std::string reason = "nmcli not found";
  {
    Window w(true, "[Others Option]\r\nRAS Check=1\r\n");
    w.Open();
    EXPECT_EQ(Count(w.Log(), reason), 1) << w.Log();
    EXPECT_EQ(w.dlg->GetDlgItem(1045).GetCurSel(), 0);
  }
  {
    Window w(true);
    w.Open();
    EXPECT_EQ(w.Log(), "");
    qobject_cast<QComboBox*>(w.dlg->GetDlgItem(1045).widget())->showPopup();
    EXPECT_EQ(Count(w.Log(), reason), 1) << w.Log();
    EXPECT_EQ(w.dlg->GetDlgItem(1045).GetText(), Sjis("エラー"));
    qobject_cast<QComboBox*>(w.dlg->GetDlgItem(1045).widget())->hidePopup();
  }
  {
    Window w(true);
    w.Open();
    EXPECT_EQ(w.Log(), "");
    w.dlg->GetDlgItem(1046).SetCheck(1);
    w.Command(1046);
    EXPECT_EQ(Count(w.Log(), reason), 1) << w.Log();
    w.Command(1046);
    EXPECT_EQ(Count(w.Log(), reason), 1) << w.Log();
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
  w.dlg->m_settings.m_nDialupAdapterNo = 1;
  w.Open();
  ASSERT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  // Both come up after the window opened; the chosen one is found whichever it is.
  w.nmcli->SetActive({"ISP A:u1:gsm:cdc-wdm0:activated", "ISP B:u2:pppoe:ppp0:activated"});
  w.WaitingStart();

  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForWord(Sjis("使用中")));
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
  ASSERT_TRUE(w.WaitForWord(Sjis("ダイアル中")));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
  EXPECT_FALSE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 1);
  EXPECT_TRUE(w.dlg->Run().WaitsForDial());  // still waiting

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
  w.ExpectStartFailed("NetworkManager could not activate the connection");
  EXPECT_EQ(w.Word(), Sjis("接続エラー"));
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
  ASSERT_TRUE(w.WaitForWord(Sjis("ダイアル失敗")));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  EXPECT_TRUE(w.Button().IsEnabled());
  EXPECT_EQ(g_bRasConnected, 0);
  w.ExpectStartFailed("no dial-up entry of that name");
}

TEST(DialupControl, ALineThatDropsBeforeItConnectedEndsTheWaitingStart) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 50", "device cdc-wdm0 50", "device cdc-wdm0 50", "connected"});
  w.Open();
  w.WaitingStart();
  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForEvent(platform::RASCS_StartAuthentication));

  w.dlg->PostMessage(g_Dialup.m_nDialEventMsg, kDisconnected, 0);
  ASSERT_TRUE(w.WaitForEvent(kDisconnected));
  w.ExpectStartFailed("the line went down before it connected");
  EXPECT_EQ(w.Word(), Sjis("接続エラー"));
  EXPECT_TRUE(w.Button().IsEnabled());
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

TEST(DialupControl, HangingUpWhileAStartWaitsEndsTheStartAsCancelled) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 50", "device cdc-wdm0 50", "device cdc-wdm0 50", "connected"});
  w.Open();
  w.WaitingStart();
  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForEvent(platform::RASCS_StartAuthentication));

  w.Command(ID_MENU_HANGUP);
  EXPECT_EQ(w.Word(), Sjis("転送ｷｬﾝｾﾙ"));
  EXPECT_FALSE(w.dlg->Run().WaitsForDial());
  EXPECT_FALSE(w.dlg->Run().TransferBusy());
  EXPECT_EQ(w.dlg->GetDlgItem(kTransferButton).GetText(), Sjis("手動転送"));
  EXPECT_TRUE(w.dlg->GetDlgItem(kTransferButton).IsEnabled());
  EXPECT_EQ(g_bRasConnected, 0);
  EXPECT_TRUE(tests::WaitFor([&] { return w.nmcli->CountCalls("connection down uuid u1") == 1; }));

  // A later dial is the user's own: no run follows its connection (with mail on
  // and no mail text, a run would end with "ファイル無").
  w.nmcli->SetActive({});  // the line has gone down meanwhile
  w.dlg->GetDlgItem(1001).SetCheck(1);
  w.nmcli->SetActivation({"connected"});
  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForEvent(kConnected));
  EXPECT_EQ(w.Word(), Sjis("接続成功"));
  EXPECT_FALSE(w.dlg->Run().TransferBusy());
}

// The popup's cancel while a start waits for its dial: the start no longer
// waits, so the connection, once up, starts nothing.
TEST(DialupControl, CancellingAStartThatWaitsForItsDialReleasesIt) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 50", "device cdc-wdm0 50", "connected"});
  w.Open();
  w.WaitingStart();
  w.Command(kDialButton);
  ASSERT_TRUE(w.WaitForEvent(platform::RASCS_StartAuthentication));

  w.Command(ID_MENU_CANCEL);
  EXPECT_EQ(w.Word(), Sjis("転送ｷｬﾝｾﾙ"));
  EXPECT_FALSE(w.dlg->Run().WaitsForDial());
  EXPECT_FALSE(w.dlg->Run().TransferBusy());
  EXPECT_TRUE(w.dlg->GetDlgItem(kTransferButton).IsEnabled());
  w.dlg->GetDlgItem(1001).SetCheck(1);  // mail on, no mail text: a run would end with "ファイル無"
  ASSERT_TRUE(w.WaitForEvent(kConnected));
  EXPECT_EQ(w.Word(), Sjis("接続成功"));
  EXPECT_FALSE(w.dlg->Run().TransferBusy());
}

TEST(DialupControl, TheWindowOpensAndRunsWhileThePhonebookIsRead) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm", "ISP B:u2:pppoe"});
  w.nmcli->SetActive({"ISP B:u2:pppoe:ppp0:activated"});
  w.nmcli->Delay(1);
  w.dlg->m_settings.m_nDialupAdapterNo = 1;
  NextTurn();
  w.dlg->Create();
  int itemsAtProbe = -1;
  w.dlg->onProbe = [&] { itemsAtProbe = w.dlg->GetDlgItem(1045).GetCount(); };
  ASSERT_TRUE(w.Probe());
  EXPECT_EQ(itemsAtProbe, 0);  // handled while nmcli was still being read

  // Once read, the list and button 1037 are as they always were.
  ASSERT_TRUE(tests::WaitFor([&] { return w.dlg->GetDlgItem(1045).GetCount() > 0; }, 10000));
  EXPECT_EQ(w.Items(1045), (std::vector<std::string>{"ISP A", "ISP B"}));
  EXPECT_EQ(w.dlg->GetDlgItem(1045).GetCurSel(), 1);
  EXPECT_EQ(g_bRasConnected, 1);
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
}

TEST(DialupControl, ADialAndAHangUpReadNmcliWhileTheWindowRuns) {
  Window w;
  w.nmcli->SetProfiles({"ISP A:u1:gsm"});
  w.nmcli->SetActivation({"device cdc-wdm0 70", "connected"});
  w.Open();
  w.nmcli->Delay(1);
  std::string wordAtProbe = "?";
  int downsAtProbe = -1;
  w.dlg->onProbe = [&] {
    wordAtProbe = w.Word();
    downsAtProbe = w.nmcli->CountCalls("connection down");
  };

  w.Command(kDialButton);
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS切断"));
  EXPECT_FALSE(w.Button().IsEnabled());
  ASSERT_TRUE(w.Probe());
  EXPECT_EQ(wordAtProbe, "");  // the active connections and the phonebook still being read
  ASSERT_TRUE(w.WaitForEvent(kConnected));
  EXPECT_EQ(w.nmcli->CountCalls("--wait 90 connection up uuid u1"), 1);

  w.Command(kDialButton);
  EXPECT_EQ(w.Word(), Sjis("切断"));
  EXPECT_EQ(w.Button().GetText(), Sjis("RAS接続"));
  ASSERT_TRUE(w.Probe());
  EXPECT_EQ(downsAtProbe, 0);  // the active connections still being read
  EXPECT_TRUE(tests::WaitFor([&] { return w.nmcli->CountCalls("connection down uuid u1") == 1; }, 10000));
}

}  // namespace
