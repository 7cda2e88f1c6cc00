// The advanced settings' OAuth 2.0 group: what it shows for a provider and for
// その他, "Mail Auth" 2 through its check boxes, and the sign-in from the
// dialog with the browser played by a script ($BROWSER) against the tests'
// own authorization server: the refresh token stored and shown as signed in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/text.h"
#include "platform/window.h"
#include "settings/main_settings.h"
#include "settings/settings_io.h"
#include "support/modal.h"
#include "support/oauth_server.h"
#include "support/temp_dir.h"
#include "ui/advanced_dlg.h"

using platform::text::Sjis;

namespace {

// Runs the OAuth controls of the advanced settings against a local authorization server, with a
// script or a command that does nothing in the browser's place. The provider list decides which
// endpoints are shown, two check boxes together give m_bMailAuth, and button 1129 both starts and
// cancels a sign-in. Unlike the other fields, the refresh token reaches the members and the
// settings file without OK. BROWSER has to be set before the sign-in is clicked.
void Click(CAdvancedDlg& dlg, int id) { qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id).widget())->click(); }
QComboBox* Combo(CAdvancedDlg& dlg, int id) { return qobject_cast<QComboBox*>(dlg.GetDlgItem(id).widget()); }

// Handles pending window messages between checks, so that the dialog can go on with the sign-in
// while the test waits on the same thread. The condition is tried before the deadline is looked
// at, so it is tested at least once.
bool WaitFor(const std::function<bool()>& condition, int ms = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::ProcessPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class Environment {
 public:
  // Sets a variable for the object's life. Only the pointer to the name is kept, so the name must
  // outlive the object, as a string literal does.
  Environment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // tells a variable that was empty from one that was not set, so the destructor can unset the
    // latter.
    if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~Environment() { had_ ? (void)::setenv(name_, saved_.c_str(), 1) : (void)::unsetenv(name_); }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(AdvancedDlgOAuth, AProvidersEndpointsAreShownAndTheChecksGiveTheLoginMethod) {
  MainSettings s;
  // 2 is the OAuth login and appears as both boxes checked, 1071 for authentication and 1120 for
  // OAuth; 1 is the password login, with 1071 alone.
  s.m_bMailAuth = 2;
  s.m_nOAuthProvider = 1;
  s.m_strOAuthClientId = "client-1";
  s.m_strOAuthTokenUrl = "https://idp.example.jp/token";  // kept for その他
  CAdvancedDlg dlg(s);
  const int result = tests::RunModalDialog(dlg, [&] {
    EXPECT_EQ(dlg.GetDlgItem(1071).GetCheck(), 1);
    EXPECT_EQ(dlg.GetDlgItem(1120).GetCheck(), 1);
    ASSERT_EQ(Combo(dlg, 1121)->count(), 3);
    EXPECT_EQ(Combo(dlg, 1121)->currentIndex(), 1);
    EXPECT_EQ(dlg.GetDlgItem(1125).GetText(), "https://login.microsoftonline.com/common/oauth2/v2.0/token");
    EXPECT_EQ(dlg.GetDlgItem(1127).GetText(), "https://outlook.office.com/SMTP.Send offline_access");
    // A provider's endpoints are fixed, so the field shows them greyed while the stored URL waits
    // behind them.
    EXPECT_FALSE(dlg.GetDlgItem(1125).IsEnabled());
    EXPECT_EQ(dlg.GetDlgItem(1130).GetText(), Sjis("サインインしていません"));
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("advanced_dialog_oauth.png")));
    // その他: the stored endpoints, editable.
    Combo(dlg, 1121)->setCurrentIndex(0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1121, CBN_SELCHANGE), 0);
    EXPECT_EQ(dlg.GetDlgItem(1125).GetText(), "https://idp.example.jp/token");
    EXPECT_TRUE(dlg.GetDlgItem(1125).IsEnabled());
    Combo(dlg, 1121)->setCurrentIndex(2);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1121, CBN_SELCHANGE), 0);
    EXPECT_EQ(dlg.GetDlgItem(1127).GetText(), "https://mail.google.com/");
    EXPECT_EQ(dlg.GetDlgItem(1126).GetText(), "");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(s.m_bMailAuth, 2);
  EXPECT_EQ(s.m_nOAuthProvider, 2);
  // Provider 2 was chosen and its own endpoints shown, yet the URL stored for その他 is unchanged: OK
  // does not write a provider's endpoints over it.
  EXPECT_EQ(s.m_strOAuthTokenUrl, "https://idp.example.jp/token");

  CAdvancedDlg again(s);
  tests::RunModalDialog(again, [&] {
    // Only 1120 is cleared and 1071 stays checked, so the value goes from 2 to 1, not to 0.
    Click(again, 1120);  // the password login
    Click(again, 1);
  });
  EXPECT_EQ(s.m_bMailAuth, 1);
}

TEST(AdvancedDlgOAuth, SignInFromTheDialogStoresTheRefreshToken) {
  // The sign-in writes the settings file, which lands in this temporary directory.
  tests::CurrentDirectory cwd;
  tests::OAuthServer oauth(tests::OAuthServer::Options{});
  tests::TempDir pages;
  Environment browser("BROWSER", std::string(TAVEK_SOURCE_DIR) + "/tests/support/fetch_browser.py");
  Environment out("FETCH_BROWSER_OUT", pages.file("page"));
  MainSettings s;
  s.m_strMailAccount = "taro@example.jp";
  CAdvancedDlg dlg(s);
  tests::RunModalDialog(dlg, [&] {
    Click(dlg, 1120);
    dlg.GetDlgItem(1122).SetText("tavek-test");
    dlg.GetDlgItem(1124).SetText(oauth.Url("/authorize"));
    dlg.GetDlgItem(1125).SetText(oauth.Url("/token"));
    Click(dlg, 1129);
    // While the sign-in waits, the same button reads キャンセル, and 1131 shows the address opened in
    // the browser.
    EXPECT_EQ(dlg.GetDlgItem(1129).GetText(), Sjis("キャンセル"));
    EXPECT_EQ(dlg.GetDlgItem(1131).GetText().rfind(oauth.Url("/authorize?"), 0), 0u);
    // The button's text returns when the sign-in ends, whether it worked or not; the state in 1130
    // tells which.
    EXPECT_TRUE(WaitFor([&] { return dlg.GetDlgItem(1129).GetText() == Sjis("サインイン"); }));
    EXPECT_EQ(dlg.GetDlgItem(1130).GetText(), Sjis("サインイン済み: taro@example.jp"));
    EXPECT_EQ(dlg.GetDlgItem(1131).GetText(), "");
    Click(dlg, 2);
  });
  // Stored at once, even though the dialog was cancelled.
  EXPECT_EQ(s.m_strOAuthRefreshToken.rfind("R1-", 0), 0u);
  EXPECT_EQ(oauth.EventsStartingWith("code ok").size(), 1u);
  MainSettings loaded;
  // Reading the file back shows that the token was saved there and not just put into the member.
  settings::LoadSettings(loaded);
  EXPECT_EQ(loaded.m_strOAuthRefreshToken, s.m_strOAuthRefreshToken);
}

TEST(AdvancedDlgOAuth, TheWaitForTheBrowserCanBeCancelled) {
  tests::CurrentDirectory cwd;
  tests::OAuthServer oauth(tests::OAuthServer::Options{});
  // The command "true" exits successfully without fetching anything, so no answer comes back and
  // the sign-in keeps waiting until it is cancelled.
  Environment browser("BROWSER", "true");
  MainSettings s;
  CAdvancedDlg dlg(s);
  tests::RunModalDialog(dlg, [&] {
    dlg.GetDlgItem(1122).SetText("tavek-test");
    dlg.GetDlgItem(1124).SetText(oauth.Url("/authorize"));
    dlg.GetDlgItem(1125).SetText(oauth.Url("/token"));
    Click(dlg, 1129);
    EXPECT_EQ(dlg.GetDlgItem(1129).GetText(), Sjis("キャンセル"));
    Click(dlg, 1129);
    // Checked without a wait: the cancel has to take effect within the click itself.
    EXPECT_EQ(dlg.GetDlgItem(1129).GetText(), Sjis("サインイン"));
    EXPECT_EQ(dlg.GetDlgItem(1130).GetText(), Sjis("サインインしていません"));
    Click(dlg, 2);
  });
  EXPECT_TRUE(s.m_strOAuthRefreshToken.empty());
}

}  // namespace
