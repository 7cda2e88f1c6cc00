// The dialog layer: controls built from a template, commands through WindowProc
// to the message map, data exchange both ways, keys, timers and modal runs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <vector>

#include "platform/activation.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "res/dialog_template.h"
#include "platform/window/resources.h"
#include "res/resources.h"
#include "support/modal.h"

using namespace platform;
using platform::text::Sjis;

namespace {

using K = res::ControlKind;

const res::DialogTemplate kTestTemplate{
    900, "テスト", 10, "ＭＳ Ｐゴシック", 200, 160,
    {
        {res::kNoId, K::Label, "ラベル", 4, 4, 40, 8},
        {10, K::Button, "押す", 4, 14, 40, 12},
        {1, K::DefaultButton, "OK", 48, 14, 40, 12},
        {11, K::CheckBox, "ﾁｪｯｸ", 92, 14, 40, 9},
        {12, K::Edit, "", 4, 30, 60, 12},
        {13, K::Edit, "", 68, 30, 60, 12, res::kPassword},
        {14, K::Edit, "", 132, 30, 30, 12, res::kAlignRight},
        {15, K::Edit, "", 4, 46, 120, 30, res::kMultiLine | res::kReadOnly | res::kVScroll},
        {16, K::ListBox, "", 4, 80, 60, 30, res::kSorted | res::kVScroll},
        {17, K::DropDownList, "", 68, 80, 60, 40},
        {18, K::ListView, "", 4, 114, 120, 40, res::kSingleSelection | res::kSunken},
        {res::kNoId, K::GroupBox, "枠", 130, 80, 60, 40},
        {res::kNoId, K::Icon, "128", 140, 130, 18, 20},
        {19, K::Label, "", 132, 46, 60, 10, res::kAlignCenter | res::kSunken},
    }};

class TestDlg : public Dialog {
 public:
  TestDlg() : Dialog(kTestTemplate) {
    SetMessageMap({
        OnCommand(10, [this] { log.push_back("click10"); }),
        OnCommand(11, [this] { log.push_back("click11"); }),
        OnCommandCode(12, EN_CHANGE, [this] { log.push_back("change12"); }),
        OnCommandCode(17, CBN_SELCHANGE, [this] { log.push_back("sel17"); }),
        OnCommand(500, [this] { log.push_back("cmd500"); }),
        OnCommand(501, [this] { log.push_back("cmd501"); }),
        OnMessage(WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
          log.push_back("timer" + std::to_string(id));
          return 0;
        }),
        OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> LRESULT {
          log.push_back("destroy");
          return 0;
        }),
    });
  }

  int m_bCheck = 0;
  std::string m_strEdit, m_strPassword, m_strRight, m_strMulti, m_strList, m_strCombo, m_strStatic;
  std::vector<std::string> log;
  bool initialised = false;

 protected:
  bool OnInitDialog() override {
    initialised = true;
    return Dialog::OnInitDialog();
  }
  void OnOK() override { log.push_back("OnOK"); }
  void OnCancel() override { log.push_back("OnCancel"); }
  void DoDataExchange(DataExchange& dx) override {
    DDX_Check(dx, 11, m_bCheck);
    DDX_Text(dx, 12, m_strEdit);
    DDX_Text(dx, 13, m_strPassword);
    DDX_Text(dx, 14, m_strRight);
    DDX_Text(dx, 15, m_strMulti);
    DDX_LBString(dx, 16, m_strList);
    DDX_CBString(dx, 17, m_strCombo);
    DDX_Text(dx, 19, m_strStatic);
  }
};

template <typename T>
T* Widget(TestDlg& dlg, int id) {
  return qobject_cast<T*>(dlg.GetDlgItem(id).widget());
}

TEST(MulDiv, RoundsHalfAwayFromZero) {
  struct Case { int a, b, c, expected; };
  for (const Case& t : std::vector<Case>{{7, 13, 8, 11}, {3, 6, 4, 5}, {12, 13, 8, 20}, {5, 7, 4, 9},
                                         {-3, 6, 4, -5}, {0, 9, 4, 0}, {211, 6, 4, 317}, {304, 13, 8, 494}}) {
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << "*" << t.b << "/" << t.c;
  }
}

TEST(Dialog, ControlsSitAtTheirConvertedPositions) {
  TestDlg dlg;
  dlg.Create();
  ASSERT_GT(dlg.BaseUnitX(), 0);
  ASSERT_GT(dlg.BaseUnitY(), 0);
  for (const res::ControlTemplate& c : kTestTemplate.controls) {
    if (c.id == res::kNoId || c.kind == K::DropDownList) continue;
    const RECT r = dlg.GetDlgItem(c.id).GetRect();
    EXPECT_EQ(r.left, MulDiv(c.x, dlg.BaseUnitX(), 4)) << c.id;
    EXPECT_EQ(r.top, MulDiv(c.y, dlg.BaseUnitY(), 8)) << c.id;
    EXPECT_EQ(r.right - r.left, MulDiv(c.w, dlg.BaseUnitX(), 4)) << c.id;
    EXPECT_EQ(r.bottom - r.top, MulDiv(c.h, dlg.BaseUnitY(), 8)) << c.id;
  }
  EXPECT_EQ(Widget<QLineEdit>(dlg, 13)->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(Widget<QLineEdit>(dlg, 14)->alignment() & Qt::AlignRight);
  EXPECT_TRUE(Widget<QPlainTextEdit>(dlg, 15)->isReadOnly());
  EXPECT_EQ(dlg.GetDlgItem(12).GetText(), "");
  EXPECT_EQ(dlg.GetDlgItem(999).widget(), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(999).GetText(), "");
}

// The icons that dialogs, the tray and the windows show are compiled into the
// program and registered with it.
TEST(Dialog, TheProgramsIconsAreEmbedded) {
  TestDlg dlg;
  dlg.Create();
  for (int id : {128, 143, 146}) {
    EXPECT_FALSE(platform::LoadIcon(id).pixmap(32, 32).isNull()) << id;
  }
  EXPECT_TRUE(platform::LoadIcon(999).pixmap(32, 32).isNull());
}

TEST(Dialog, PostedCommandsReachTheMessageMapInOrder) {
  TestDlg dlg;
  dlg.Create();
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(501, BN_CLICKED), 0);
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(500, BN_CLICKED), 0);
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(777, BN_CLICKED), 0);  // no entry: nothing
  EXPECT_TRUE(dlg.log.empty());  // posted, not yet delivered
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), 0);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click10"}));
  ProcessPendingMessages();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click10", "cmd501", "cmd500"}));
  // A command with another notification code does not match a click entry.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(10, EN_CHANGE), 0);
  EXPECT_EQ(dlg.log.size(), 3u);
}

TEST(Dialog, RealControlsRaiseTheirNotifications) {
  TestDlg dlg;
  dlg.Create();
  Widget<QPushButton>(dlg, 10)->click();
  Widget<QCheckBox>(dlg, 11)->click();
  Widget<QLineEdit>(dlg, 12)->insert(QStringLiteral("x"));
  dlg.GetDlgItem(17).AddString("a");
  dlg.GetDlgItem(17).AddString("b");
  dlg.GetDlgItem(17).SetCurSel(1);  // a program's selection is not a user's: no notification
  Q_EMIT Widget<QComboBox>(dlg, 17)->activated(0);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click10", "click11", "change12", "sel17"}));
  EXPECT_EQ(dlg.GetDlgItem(11).GetCheck(), 1);
}

// A check box changed through accessibility (what AT-SPI's Toggle action
// calls) runs the same handler as a click, once; a click runs it once too, and
// the program's own SetCheck not at all.
TEST(Dialog, ACheckBoxToggledThroughAccessibilityRunsItsHandlerOnce) {
  TestDlg dlg;
  dlg.Create();
  dlg.ShowWindow(SW_SHOW);
  QCheckBox* box = Widget<QCheckBox>(dlg, 11);
  QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(a11y, nullptr);
  ASSERT_NE(a11y->actionInterface(), nullptr);
  ASSERT_TRUE(a11y->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  a11y->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(tests::WaitFor([&] { return dlg.log.size() == 1; }));
  EXPECT_EQ(dlg.GetDlgItem(11).GetCheck(), 1);

  box->click();
  dlg.GetDlgItem(11).SetCheck(1);
  dlg.GetDlgItem(11).SetCheck(0);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click11", "click11"}));
  EXPECT_EQ(dlg.GetDlgItem(11).GetCheck(), 0);
}

TEST(Dialog, UpdateDataExchangesEveryControlKindBothWays) {
  TestDlg dlg;
  dlg.Create();
  Control list = dlg.GetDlgItem(16);
  list.AddString("charlie");
  list.AddString("alpha");
  list.AddString("Bravo");
  ASSERT_EQ(list.GetItemText(0), "alpha");  // sorted list box
  ASSERT_EQ(list.GetItemText(1), "Bravo");
  Control combo = dlg.GetDlgItem(17);
  for (const char* s : {"10.0.0.12", "10.0.0.1", "192.168.1.5"}) combo.InsertString(-1, s);
  EXPECT_EQ(combo.GetCurSel(), -1);  // inserting selects nothing

  const std::string badBytes = "\x81\x20\xFF\xA0ok";  // not valid CP932 in places
  dlg.m_bCheck = 1;
  dlg.m_strEdit = Sjis("日本語ｶﾅ") + badBytes;
  dlg.m_strPassword = "pa\x83\x41ss";
  dlg.m_strRight = "23";
  dlg.m_strMulti = "line1\r\nline2\r\n";
  dlg.m_strList = "br";        // prefix, case ignored
  dlg.m_strCombo = "10.0.0.1";  // the first item that begins with it
  dlg.m_strStatic = Sjis("結果");
  dlg.UpdateData(FALSE);

  EXPECT_TRUE(Widget<QCheckBox>(dlg, 11)->isChecked());
  EXPECT_EQ(Widget<QLineEdit>(dlg, 12)->text().left(5), QString::fromUtf8("日本語ｶﾅ"));
  EXPECT_EQ(Widget<QPlainTextEdit>(dlg, 15)->toPlainText(), QStringLiteral("line1\nline2\n"));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(combo.GetCurSel(), 0);

  dlg.m_bCheck = 0;
  dlg.m_strEdit.clear();
  dlg.m_strMulti.clear();
  dlg.m_strList.clear();
  dlg.m_strCombo.clear();
  dlg.UpdateData(TRUE);
  EXPECT_EQ(dlg.m_bCheck, 1);
  EXPECT_EQ(dlg.m_strEdit, Sjis("日本語ｶﾅ") + badBytes);  // bytes kept as they were
  EXPECT_EQ(dlg.m_strPassword, "pa\x83\x41ss");
  EXPECT_EQ(dlg.m_strRight, "23");
  EXPECT_EQ(dlg.m_strMulti, "line1\r\nline2\r\n");
  EXPECT_EQ(dlg.m_strList, "Bravo");
  EXPECT_EQ(dlg.m_strCombo, "10.0.0.12");
  EXPECT_EQ(dlg.m_strStatic, Sjis("結果"));

  // What the user types is read as CP932; line ends of a multi-line edit as CR LF.
  Widget<QLineEdit>(dlg, 12)->setText(QString::fromUtf8("ﾃｽﾄ①"));
  Widget<QPlainTextEdit>(dlg, 15)->setPlainText(QStringLiteral("a\nb"));
  Widget<QCheckBox>(dlg, 11)->setChecked(false);
  combo.SetCurSel(-1);
  list.SetCurSel(-1);
  dlg.UpdateData(TRUE);
  EXPECT_EQ(dlg.m_strEdit, Sjis("ﾃｽﾄ①"));
  EXPECT_EQ(dlg.m_strMulti, "a\r\nb");
  EXPECT_EQ(dlg.m_bCheck, 0);
  EXPECT_EQ(dlg.m_strCombo, "");  // no selection reads as empty
  EXPECT_EQ(dlg.m_strList, "");

  // Writing a value that no item begins with leaves the selection as it was.
  combo.SetCurSel(2);
  dlg.m_strCombo = "172.";
  dlg.UpdateData(FALSE);
  EXPECT_EQ(combo.GetCurSel(), 2);
}

TEST(Dialog, ListOperations) {
  TestDlg dlg;
  dlg.Create();
  Control combo = dlg.GetDlgItem(17);
  EXPECT_EQ(combo.InsertString(0, "b"), 0);
  EXPECT_EQ(combo.InsertString(0, "a"), 0);
  EXPECT_EQ(combo.InsertString(5, "x"), CB_ERR);
  EXPECT_EQ(combo.AddString("c"), 2);
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.DeleteString(0), 2);
  EXPECT_EQ(combo.GetItemText(0), "b");
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);

  Control view = dlg.GetDlgItem(18);
  EXPECT_EQ(view.InsertColumn(0, Sjis("名前"), 100), 0);
  EXPECT_EQ(view.InsertColumn(1, Sjis("時間"), 50), 1);
  EXPECT_EQ(view.InsertItem(0, "first"), 0);
  EXPECT_EQ(view.InsertItem(1, "second"), 1);
  EXPECT_TRUE(view.SetItemText(1, 1, "7:5"));
  EXPECT_EQ(view.GetItemText(1, 1), "7:5");
  EXPECT_EQ(view.GetItemText(0, 1), "");
  EXPECT_FALSE(view.SetItemText(2, 0, "none"));
  view.SelectItem(1);
  EXPECT_FALSE(view.IsItemSelected(0));
  EXPECT_TRUE(view.IsItemSelected(1));
  EXPECT_TRUE(view.DeleteItem(0));
  EXPECT_EQ(view.GetItemCount(), 1);
  EXPECT_EQ(view.GetItemText(0, 0), "second");
  EXPECT_EQ(qobject_cast<QTreeWidget*>(view.widget())->headerItem()->text(1), QString::fromUtf8("時間"));
}

TEST(Dialog, EnterEscAndCloseBoxBecomeOkAndCancel) {
  TestDlg dlg;
  dlg.Create();
  QWidget* window = dlg.GetDlgItem(12).widget()->window();
  dlg.GetDlgItem(12).SetFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window, &esc);
  window->close();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"OnOK", "OnCancel", "OnCancel"}));
  EXPECT_TRUE(window->isVisible());  // the handlers decided to stay open
}

TEST(Dialog, EnterOnAFocusedButtonClicksIt) {
  TestDlg dlg;
  dlg.Create();
  QWidget* button = dlg.GetDlgItem(10).widget();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  button->setFocus();
  QApplication::sendEvent(button->window(), &enter);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click10"}));
}

TEST(Window, TimersDeliverTheirIdAndRestart) {
  TestDlg dlg;
  dlg.Create();
  dlg.SetTimer(7, 10);
  dlg.SetTimer(8, 100000);
  EXPECT_TRUE(dlg.IsTimerRunning(8));
  dlg.KillTimer(8);
  EXPECT_FALSE(dlg.IsTimerRunning(8));
  QEventLoop loop;
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
  dlg.KillTimer(7);
  ASSERT_FALSE(dlg.log.empty());
  for (const std::string& entry : dlg.log) EXPECT_EQ(entry, "timer7");
}

TEST(Window, NamedProperties) {
  TestDlg dlg;
  EXPECT_EQ(dlg.GetProp("tavek"), 0);
  dlg.SetProp("tavek", 1);
  EXPECT_EQ(dlg.GetProp("tavek"), 1);
  EXPECT_EQ(dlg.GetProp("other"), 0);
  dlg.RemoveProp("tavek");
  EXPECT_EQ(dlg.GetProp("tavek"), 0);
}

class EndingDlg : public TestDlg {
 protected:
  void OnOK() override { Dialog::OnOK(); }
};

TEST(Dialog, DoModalRunsUntilEndDialogAndDestroysTheWindow) {
  EndingDlg dlg;
  dlg.m_strEdit = "start";
  QTimer::singleShot(0, [&dlg] {
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_TRUE(dlg.initialised);
    dlg.GetDlgItem(12).SetText("typed");
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strEdit, "typed");  // the framework's OK reads the controls
  EXPECT_FALSE(dlg.IsCreated());
  EXPECT_EQ(dlg.log.back(), "destroy");
}

TEST(MessageBox, ReturnsTheButtonPressed) {
  auto answer = [](bool cancel) {
    QTimer::singleShot(0, [cancel] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QString::fromUtf8("未入力項目があります。"));
      for (QAbstractButton* b : box->buttons()) {
        if ((b->text() == QStringLiteral("OK")) != cancel) b->click();
      }
    });
  };
  answer(true);
  EXPECT_EQ(AfxMessageBox(Sjis("未入力項目があります。"), MB_OKCANCEL), IDCANCEL);
  answer(false);
  EXPECT_EQ(AfxMessageBox(Sjis("未入力項目があります。"), MB_OKCANCEL), IDOK);
}

// A message box has a fixed size: no maximise button in its flags, and a
// maximise asked all the same (a title bar drawn by Qt itself offers one) is undone.
TEST(MessageBox, OffersNoMaximiseAndUndoesOne) {
  bool checked = false;
  QTimer::singleShot(0, [&checked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowContextHelpButtonHint);
    box->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(tests::WaitFor([box] { return !box->isMaximized(); }));
    checked = true;
    box->buttons().front()->click();
  });
  EXPECT_EQ(AfxMessageBox(Sjis("確認"), MB_OK), IDOK);
  EXPECT_TRUE(checked);
}

}  // namespace

namespace {

// Fields are named for assistive technologies by the label a sighted user
// reads as theirs: above, or to the left on the line; not by a ":" between
// an hour and a minute field, nor by the unit after a field.
TEST(Dialog, FieldsAreNamedByTheirLabelsForAssistiveTechnologies) {
  const struct {
    int dialog, id;
    const char* name;
  } cases[] = {
      {102, 1007, "FTPｻｰﾊﾞｱﾄﾞﾚｽ"},  // the label above
      {102, 1009, "ﾊﾟｽﾜｰﾄﾞ"},
      {102, 1003, "送信先ﾘｽﾄ"},      // a list
      {102, 1036, "IPｱﾄﾞﾚｽ"},        // a drop-down list
      {102, 1019, "開 始 時 間"},    // the label to the left
      {102, 1020, ""},               // after ":" only
      {150, 1062, "起動時間"},
      {150, 1063, ""},               // "時" is the unit of the field before it
      {151, 1160, "信頼する認証局 (CA File)"},
  };
  for (const auto& c : cases) {
    platform::Dialog dlg(res::DialogTemplateById(c.dialog));
    dlg.Create();
    QWidget* w = dlg.GetDlgItem(c.id).widget();
    ASSERT_NE(w, nullptr) << c.dialog << "/" << c.id;
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), platform::text::ToQString(platform::text::Sjis(c.name)))
        << c.dialog << "/" << c.id;
  }
}

}  // namespace

namespace {

// A kept activation token serves the next activation once and is gone after
// it, from the program and from its environment.
TEST(Dialog, TheKeptActivationTokenServesOneActivation) {
  platform::Dialog dlg(res::DialogTemplateById(100));
  dlg.Create();
  dlg.ShowWindow(SW_SHOW);
  unsetenv("XDG_ACTIVATION_TOKEN");
  platform::SetPendingActivationToken("token-1");
  EXPECT_EQ(platform::PendingActivationToken(), "token-1");
  dlg.SetForegroundWindow();
  EXPECT_EQ(platform::PendingActivationToken(), "");
  EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
  // A request without a token, or with one that cannot be one, leaves none.
  platform::SetPendingActivationToken("token-2");
  platform::SetPendingActivationToken("two words");
  EXPECT_EQ(platform::PendingActivationToken(), "");
}

}  // namespace
