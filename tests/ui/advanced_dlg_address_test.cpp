// The published-address group of the advanced settings (its defaults, what
// its OK accepts and refuses), and the main window that shows and copies the
// public address when it is the published one.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>

#include "platform/sockets.h"
#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/fake_adapters.h"
#include "support/modal.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "ui/advanced_dlg.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

namespace {

// Drives the advanced settings dialog by control number while it runs modally, then checks the
// MainSettings it was built on. The first two tests cover the defaults, the enabling of the fields
// and the inputs that OK accepts or refuses. The last two create the main window in a temporary
// directory with fake adapters and watch label 1099, once with an echo server supplying a public
// address and once with the adapter address in use.
constexpr int kSource = 1090, kMethods = 1091, kStun = 1092, kEcho = 1093, kIpv6Temporary = 1094;

// Meant for push buttons such as OK (1) and Cancel (2). The cast gives null for a check box, so
// kIpv6Temporary is clicked through QAbstractButton instead.
void Click(platform::Dialog& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }
QComboBox* Source(CAdvancedDlg& dlg) { return qobject_cast<QComboBox*>(dlg.GetDlgItem(kSource).widget()); }

TEST(AdvancedDlgAddress, ShowsTheAdapterAddressByDefaultAndTheMethodsOnlyForThePublicOne) {
  MainSettings s;  // a settings file without the keys
  CAdvancedDlg dlg(s);
  // The lambda acts while the dialog is open, and its last click ends the modal run. The members
  // are therefore compared only after this call.
  tests::RunModalDialog(dlg, [&] {
    ASSERT_EQ(Source(dlg)->count(), 2);
    EXPECT_EQ(Source(dlg)->itemText(0), QStringLiteral("アダプタのアドレス"));
    EXPECT_EQ(Source(dlg)->currentIndex(), 0);
    EXPECT_EQ(dlg.GetDlgItem(kMethods).GetText(), "upnp;natpmp");
    EXPECT_EQ(dlg.GetDlgItem(kIpv6Temporary).GetCheck(), 0);
    for (int id : {kMethods, kStun, kEcho}) EXPECT_FALSE(dlg.GetDlgItem(id).IsEnabled()) << id;
    Source(dlg)->setCurrentIndex(1);
    // The selection message is sent by hand after the index is set, as in Win32 a selection made
    // from code sends no CBN_SELCHANGE. The fields are expected to be enabled once it returns.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(kSource, CBN_SELCHANGE), 0);
    for (int id : {kMethods, kStun, kEcho}) EXPECT_TRUE(dlg.GetDlgItem(id).IsEnabled()) << id;
    dlg.GetDlgItem(kMethods).SetText("upnp;natpmp;stun;http");
    dlg.GetDlgItem(kStun).SetText("stun.example.net:3478");
    dlg.GetDlgItem(kEcho).SetText("https://echo.example.net/ip");
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_address.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});
    Click(dlg, 1);
  });
  EXPECT_EQ(s.m_nAddressSource, 1);
  EXPECT_EQ(s.m_strPublicMethods, "upnp;natpmp;stun;http");
  EXPECT_EQ(s.m_strStunServer, "stun.example.net:3478");
  EXPECT_EQ(s.m_strEchoUrl, "https://echo.example.net/ip");
}

TEST(AdvancedDlgAddress, OkRefusesMethodsWithoutTheirServerAndKeepsTheInput) {
  // Method names may differ in case and have blanks around them, as in "http; STUN ;upnp", but
  // only ";" separates them: "upnp,natpmp" is one unknown name. " ; " holds no name at all, and
  // port 99999 lies above 65535.
  const struct {
    const char* what;
    int source;
    const char* methods;
    const char* stun;
    const char* echo;
    const char* refusal;  // the message's beginning (UTF-8); nullptr: accepted
  } cases[] = {
      {"the defaults", 0, "upnp;natpmp", "", "", nullptr},
      {"the public address by the router", 1, "upnp;natpmp", "", "", nullptr},
      {"everything set", 1, "http; STUN ;upnp", "192.0.2.1:3478", "http://192.0.2.1/", nullptr},
      {"an unknown method", 1, "upnp;pcp", "", "", "取得方法には upnp、natpmp、stun、http"},
      {"unknown even for the adapter address", 0, "upnp,natpmp", "", "", "取得方法には"},
      {"no method", 1, " ; ", "", "", "グローバルアドレスを使うときは、取得方法を"},
      {"stun without a server", 1, "stun", "", "", "取得方法に stun を使うときは"},
      {"http without a URL", 1, "upnp;http", "", "", "取得方法に http を使うときは"},
      {"a server with a bad port", 1, "stun", "host:99999", "", "STUNサーバは"},
      {"a server with a blank", 1, "stun", "stun host", "", "STUNサーバは"},
      {"a URL of another scheme", 1, "http", "", "ftp://192.0.2.1/", "アドレス通知URLは"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainSettings s;
    CAdvancedDlg dlg(s);
    std::string message;
    const int result = tests::RunModalDialog(dlg, [&] {
      Source(dlg)->setCurrentIndex(c.source);
      dlg.GetDlgItem(kMethods).SetText(c.methods);
      dlg.GetDlgItem(kStun).SetText(c.stun);
      dlg.GetDlgItem(kEcho).SetText(c.echo);
      qobject_cast<QAbstractButton*>(dlg.GetDlgItem(kIpv6Temporary).widget())->click();
      // Arranged before the click, because the message box opens inside the click and has to be
      // answered there.
      if (c.refusal) tests::AnswerNextMessageBox(message);
      Click(dlg, 1);
      if (c.refusal) {
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_EQ(dlg.GetDlgItem(kMethods).GetText(), c.methods);
        // A refused OK leaves the dialog open, so Cancel has to end the run; hence IDCANCEL is the
        // result expected below.
        Click(dlg, 2);
      }
    });
    EXPECT_EQ(result, c.refusal ? IDCANCEL : IDOK);
    if (c.refusal) {
      // rfind from position 0 finds the text only at the very beginning, so this is a "starts
      // with" check and the rest of the message is free.
      EXPECT_EQ(message.rfind(c.refusal, 0), 0u) << message;
      EXPECT_EQ(s.m_strPublicMethods, "upnp;natpmp");  // nothing taken over
      // The box was clicked on before OK, so a 0 here shows that the refusal held back this value
      // too.
      EXPECT_EQ(s.m_bIpv6Temporary, 0);
    } else {
      EXPECT_EQ(s.m_nAddressSource, c.source);
      // Stored as typed: the blanks and capitals of "http; STUN ;upnp" are still there.
      EXPECT_EQ(s.m_strPublicMethods, c.methods);
      EXPECT_EQ(s.m_bIpv6Temporary, 1);
    }
  }
}

TEST(MainDlgPublicAddress, ShowsAndCopiesThePublicAddressAndKeepsTheAdapterList) {
  tests::ServerProcess echo("echo_server.py", {"203.0.113.21\\n"});
  tests::CurrentDirectory cwd;
  tests::FakeAdapters adapters({"192.168.1.10", "10.0.0.1"});
  // The settings file has to exist before the window is created from it. It needs the echo
  // server's port, so the server is started first. "Adapter NO" counts from 0: 1 is the second
  // fake adapter, 10.0.0.1.
  tests::WriteFile(cwd.file("TAVEK.INI"), "[Others Option]\r\nAddress Source=1\r\nPublic Address Methods=http\r\n"
                                          "Address Echo URL=http://127.0.0.1:" + std::to_string(echo.port()) +
                                              "/\r\nAdapter NO=1\r\n");
  CMainDlg dlg;
  dlg.Create();
  platform::Control label = dlg.GetDlgItem(1099);
  ASSERT_TRUE(tests::WaitFor([&] { return label.GetText() == Sjis("グローバル: 203.0.113.21"); }))
      << platform::text::ToUtf8(label.GetText());
  // The list keeps its adapter entries, and "Adapter NO" its adapter.
  ASSERT_TRUE(tests::WaitFor([&] { return dlg.GetDlgItem(1036).GetCount() == 2; }));
  EXPECT_EQ(dlg.GetDlgItem(1036).GetCurSel(), 1);
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("main_window_public_address.png")));
  // Only the public address label matters here; a cut text without that word does not fail the
  // test.
  for (const std::string& cut : tests::CutTexts(label.widget()->window())) {
    EXPECT_EQ(cut.find("グローバル"), std::string::npos) << cut;
  }

  // A known text replaces whatever the clipboard held, so the address found later can only come
  // from the copy.
  QGuiApplication::clipboard()->setText("before");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1042, BN_CLICKED), 0);
  // The label falls back to its "being fetched" text as soon as the button is handled, so the copy
  // waits for a new lookup and does not reuse the address already shown.
  EXPECT_EQ(label.GetText(), Sjis("グローバル: 取得中..."));
  ASSERT_TRUE(tests::WaitFor([] { return QGuiApplication::clipboard()->text() == "203.0.113.21\r\n"; }));
  EXPECT_EQ(label.GetText(), Sjis("グローバル: 203.0.113.21"));
  platform::CancelLookupsFor(&dlg);
}

TEST(MainDlgPublicAddress, TheAdapterAddressShowsNoLabel) {
  tests::CurrentDirectory cwd;
  tests::FakeAdapters adapters({"192.0.2.7"});
  CMainDlg dlg;
  dlg.Create();
  // The condition is never true, so this waits out the 300 ms, time in which an unwanted label
  // could appear.
  tests::WaitFor([] { return false; }, 300);
  EXPECT_EQ(dlg.GetDlgItem(1099).GetText(), "");
  dlg.ShowPublicAddress("203.0.113.1");  // a run's report changes nothing then
  EXPECT_EQ(dlg.GetDlgItem(1099).GetText(), "");
  platform::CancelLookupsFor(&dlg);
}

}  // namespace
