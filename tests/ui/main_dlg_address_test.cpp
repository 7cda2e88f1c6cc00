// The own-address list 1036 of the main window: filled by the own-name lookup's
// completion with the placeholder rule, the choice kept by position, and the
// copy to the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "res/menu_template.h"
#include "ui/window_messages.h"
#include "net/net_conn.h"
#include "notify/run/connections.h"
#include "platform/sockets.h"
#include "settings/globals.h"
#include "support/fake_adapters.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

using tests::FakeAdapters;

constexpr int kList = 1036;

// The main window with its settings loaded from an empty directory; the stored
// indexes are set as the settings file would give them.
class Window {
 public:
  Window(int maxAdapterNo, int adapterNo) {
    dlg.m_settings.m_nMaxAdapterNo = maxAdapterNo;
    dlg.m_settings.m_nAdapterNo = adapterNo;
    g_bCopyIpPending = 0;
  }
  ~Window() { platform::CancelLookupsFor(&dlg); }

  // Creates the window, whose start sequence looks up the own name, and waits
  // for the list that the completion fills.
  void Open() {
    dlg.Create();
    WaitForList();
  }
  void WaitForList() { EXPECT_TRUE(tests::WaitFor([&] { return List().GetCount() > 0; })) << "no completion"; }
  void Refresh() {
    dlg.RefreshAddressList();
    EXPECT_EQ(List().GetCount(), 0);  // empty until the completion
    WaitForList();
  }
  platform::Control List() const { return dlg.GetDlgItem(kList); }
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < List().GetCount(); ++i) items.push_back(List().GetItemText(i));
    return items;
  }
  void Command(UINT id, UINT code = BN_CLICKED) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0); }

  tests::CurrentDirectory cwd;
  CMainDlg dlg;
};

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

struct Case {
  const char* what;
  std::vector<std::string> adapters;  // empty with unreadable: the lookup fails
  bool unreadable;
  int maxAdapterNo;
  int adapterNo;
  std::vector<std::string> items;
  int selected;
  int maxAfter;
};

TEST(AddressList, FillsTheListAfterThePlaceholderRule) {
  const Case cases[] = {
      {"first start, one address", {"192.0.2.1"}, false, 0, 0, {"192.0.2.1"}, 0, 0},
      {"fewer than the most seen", {"192.0.2.1"}, false, 1, 1, {"192.0.2.1", "0.0.0.0"}, 1, 1},
      {"one placeholder however many are missing",
       {"192.0.2.1"}, false, 3, 3, {"192.0.2.1", "0.0.0.0"}, -1, 3},
      {"more than the most seen", {"10.0.0.1", "10.0.0.2", "10.0.0.3"}, false, 1, 2,
       {"10.0.0.1", "10.0.0.2", "10.0.0.3"}, 2, 2},
      {"as many as the most seen", {"10.0.0.1", "10.0.0.2"}, false, 1, 0, {"10.0.0.1", "10.0.0.2"}, 0, 1},
      {"failed lookup", {}, true, 0, 0, {"0.0.0.0"}, 0, 0},
      {"no active adapter: loopback, an ordinary entry", {}, false, 0, 0, {"127.0.0.1"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<FakeAdapters> adapters =
        c.unreadable ? std::make_unique<FakeAdapters>(FakeAdapters::Unreadable{})
                     : std::make_unique<FakeAdapters>(c.adapters);
    Window w(c.maxAdapterNo, c.adapterNo);
    w.Open();
    EXPECT_EQ(w.Items(), c.items);
    EXPECT_EQ(w.List().GetCurSel(), c.selected);
    EXPECT_EQ(w.dlg.m_settings.m_nMaxAdapterNo, c.maxAfter);
    EXPECT_EQ(w.dlg.m_settings.m_nAdapterNo, c.adapterNo);
  }
}

TEST(AddressList, KeepsTheChoiceByPositionAcrossRefreshes) {
  FakeAdapters adapters({"10.0.0.12", "10.0.0.1"});
  Window w(0, 0);
  w.Open();
  w.List().SetCurSel(1);
  w.Command(kList, CBN_SELCHANGE);
  EXPECT_EQ(w.dlg.m_settings.m_nAdapterNo, 1);

  // Writing the members back selects the first entry that begins with the text.
  w.dlg.UpdateData(TRUE);
  EXPECT_EQ(w.dlg.m_settings.m_strAddress, "10.0.0.1");
  w.dlg.UpdateData(FALSE);
  EXPECT_EQ(w.List().GetCurSel(), 0);
  EXPECT_EQ(w.dlg.m_settings.m_nAdapterNo, 1);

  adapters.Set({"10.0.0.12", "10.0.0.99"});
  w.Refresh();
  EXPECT_EQ(w.dlg.m_settings.m_strAddress, "10.0.0.1");  // the completion does not read the controls
  EXPECT_EQ(w.List().GetCurSel(), 1);
  EXPECT_EQ(w.List().GetItemText(1), "10.0.0.99");
}

TEST(AddressList, CopiesTheSelectedAddressWithCrLf) {
  FakeAdapters adapters({"10.0.0.12", "10.0.0.1"});
  Window w(0, 1);
  w.Open();
  QGuiApplication::clipboard()->clear();
  w.dlg.CopyAddressToClipboard();
  EXPECT_EQ(ClipboardText(), "10.0.0.1\r\n");
  EXPECT_EQ(w.dlg.m_settings.m_strAddress, "10.0.0.1");

  w.List().SetCurSel(-1);
  w.dlg.CopyAddressToClipboard();
  EXPECT_EQ(ClipboardText(), "\r\n");
}

TEST(AddressList, TheCopyCommandCopiesTheFreshAddressOnceAfterItsRefresh) {
  FakeAdapters adapters({"10.0.0.1"});
  Window w(0, 0);
  w.Open();
  QGuiApplication::clipboard()->setText("before");
  int changes = 0;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] { ++changes; });

  adapters.Set({"192.0.2.44"});
  w.Command(1042);
  EXPECT_EQ(g_bCopyIpPending, 1);
  w.Command(ID_MENU_COPY_IP);  // pressed again before the completion
  EXPECT_EQ(ClipboardText(), "before");
  w.WaitForList();
  tests::WaitFor([] { return false; }, 200);  // the replaced lookup's completion too
  EXPECT_EQ(ClipboardText(), "192.0.2.44\r\n");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(g_bCopyIpPending, 0);
  QObject::disconnect(QGuiApplication::clipboard(), &QClipboard::dataChanged, nullptr, nullptr);
}

TEST(AddressList, AReplacedLookupsCompletionChangesNothing) {
  FakeAdapters adapters({"10.0.0.1"});
  Window w(0, 0);
  w.Open();
  w.dlg.RefreshAddressList();
  const std::uint32_t replaced = g_hLookupLocal;
  w.dlg.RefreshAddressList();
  ASSERT_NE(replaced, g_hLookupLocal);
  w.WaitForList();
  tests::WaitFor([] { return false; }, 200);
  EXPECT_EQ(w.Items(), std::vector<std::string>{"10.0.0.1"});  // filled once, not twice
}

// Qt's own view of the interfaces: IPv4 of those up, running and not loopback.
std::vector<std::string> ActiveAdapterAddresses() {
  std::vector<std::string> out;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto f = i.flags();
    if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
        f.testFlag(QNetworkInterface::IsLoopBack)) {
      continue;
    }
    for (const QNetworkAddressEntry& e : i.addressEntries()) {
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) out.push_back(e.ip().toString().toStdString());
    }
  }
  return out;
}

TEST(AddressList, ShowsThisMachinesAdapterAddressesNotLoopback) {
  std::vector<std::string> expected = ActiveAdapterAddresses();
  if (expected.empty()) expected.push_back("127.0.0.1");  // a machine without a network
  Window w(0, 0);
  w.Open();
  std::vector<std::string> items = w.Items();
  if (w.dlg.m_settings.m_nMaxAdapterNo + 1 > static_cast<int>(expected.size())) items.pop_back();  // the placeholder
  std::sort(items.begin(), items.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(items, expected);
  if (!ActiveAdapterAddresses().empty()) {
    EXPECT_EQ(std::count(items.begin(), items.end(), "127.0.0.1"), 0);
  }
}

}  // namespace
