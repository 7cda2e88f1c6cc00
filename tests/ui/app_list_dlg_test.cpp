// The registered-program list: what it loads, what its OK writes to the ten
// sections, add, change and delete with the entry dialog and the confirmation,
// the launch on double-click, and Cancel leaving the settings file alone.
#include "ui/app_list_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/dialog_controls.h"
#include "support/marker_program.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/app_entry_dlg.h"

using platform::text::Sjis;

namespace {

const std::string kNormal = Sjis("通常のウィンドウ");
const std::string kMin = Sjis("最小化");

// Builds one section byte for byte, with the key order and CR LF line ends that OK writes. The
// tests use it both as input and as expected output, so a change in the written format has to be
// made here too.
std::string Section(int n, const std::string& name, const std::string& file, const std::string& hour,
                    const std::string& minute, const std::string& param, const std::string& dir,
                    const std::string& window) {
  return "[Application" + std::to_string(n) + "]\r\nName=" + name + "\r\nFile=" + file + "\r\nHour=" + hour +
         "\r\nMinute=" + minute + "\r\nParam=" + param + "\r\nDir=" + dir + "\r\nWindow=" + window + "\r\n";
}
// Derives the other values from the name: Entry(1, "a") has File=/bin/a, Param=-a, Dir=/w/a and
// the time 7:5. An entry that moves to another section number can still be recognised by its
// values.
std::string Entry(int n, const std::string& name, const std::string& hour = "7", const std::string& minute = "5") {
  return Section(n, name, "/bin/" + name, hour, minute, "-" + name, "/w/" + name, kNormal);
}
// An unused section keeps its seven keys with empty values; it is not removed from the file.
std::string Empty(int n) { return Section(n, "", "", "", "", "", "", ""); }

class AppListDlgTest : public ::testing::Test {
 protected:
  void WriteSettings(const std::string& text) { tests::WriteFile(cwd.file("TAVEK.INI"), text); }
  std::string Settings() const { return tests::ReadFile(cwd.file("TAVEK.INI")); }

  // Runs the dialog; body runs while it is open and ends it with a button.
  int Run(std::function<void()> body) {
    // The body is registered first because DoModal does not return until the dialog ends. If the
    // body forgets to press a closing button, the test fails and the dialog is ended here, so the
    // run cannot hang.
    tests::WhenModal<QWidget>([this, body = std::move(body)](QWidget*) {
      body();
      if (dlg.IsWindowVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        dlg.EndDialog(IDCANCEL);
      }
    });
    return dlg.DoModal();
  }
  void Click(int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }
  // In this dialog 1061 is the list view; in the entry dialog the same number is the working
  // folder's field.
  QTreeWidget* View() { return qobject_cast<QTreeWidget*>(dlg.GetDlgItem(1061).widget()); }

  // A click (or a double click) on a row of the list view, as the mouse gives it.
  void ClickRow(int row, bool twice = false) {
    QTreeWidget* view = View();
    // The row must be scrolled into view first, since the rectangle taken next is in viewport
    // coordinates and the events go to the viewport.
    view->scrollToItem(view->topLevelItem(row));
    const QPointF at = view->visualItemRect(view->topLevelItem(row)).center();
    const QPointF global = view->viewport()->mapToGlobal(at);
    // The buttons argument is the state after the event: the left button is held after a press,
    // and none is after a release.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
      QMouseEvent e(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt reports a double click as press, release, double click, release. The row therefore gets
    // an ordinary click first, just as with a real mouse.
    if (twice) {
      send(QEvent::MouseButtonDblClick, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
  }
  // The rows as "name|file|time|param|dir|window".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // Reads the text through the dialog's own list, in its own encoding, so expected Japanese
    // texts need Sjis().
    for (int r = 0; r < dlg.m_list.GetItemCount(); ++r) {
      std::string row;
      for (int c = 0; c < 6; ++c) {
        if (c > 0) row += '|';
        row += dlg.m_list.GetItemText(r, c);
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The entry dialog that the next click opens: fill runs on its window, then
  // its OK (or Cancel) is pressed.
  static void InNextEntryDialog(std::function<void(QWidget*)> fill, int button = IDOK) {
    // Only registers the handler, so call this before the click that opens the entry dialog. The
    // handler owns fill, because it runs after this function has returned.
    tests::WhenModal<QWidget>([fill = std::move(fill), button](QWidget* w) {
      fill(w);
      tests::ClickButton(w, CAppEntryDlg::IDD, button);
      // A refused OK would leave the entry dialog open and the click that opened it waiting.
      // Cancel releases it after the failure is noted.
      if (w->isVisible()) {
        ADD_FAILURE() << "the entry dialog is still open";
        tests::ClickButton(w, CAppEntryDlg::IDD, IDCANCEL);
      }
    });
  }
  static void Type(QWidget* entry, int id, const std::string& utf8) {
    auto* edit = tests::ControlById<QLineEdit>(entry, CAppEntryDlg::IDD, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromStdString(utf8));
  }
  static std::string Shown(QWidget* entry, int id) {
    // The window state is a combo box; the other fields are line edits.
    if (id == 1036) return tests::ControlById<QComboBox>(entry, CAppEntryDlg::IDD, id)->currentText().toStdString();
    return tests::ControlById<QLineEdit>(entry, CAppEntryDlg::IDD, id)->text().toStdString();
  }

  // How many windows action opened (each closed again at once): message boxes
  // and entry dialogs.
  int WindowsOpenedBy(const std::function<void()>& action) {
    // The list dialog is itself modal, so the watcher must know it and leave it out, or it would
    // close the dialog under test.
    QWidget* self = dlg.GetDlgItem(1).widget()->window();
    int opened = 0;
    QTimer watcher;
    // A window opened by action runs its own event loop, in which this timer fires, counts the
    // window and closes it, so action can return. If action opens nothing, it returns without
    // waiting and the count stays 0.
    QObject::connect(&watcher, &QTimer::timeout, [&opened, self] {
      QWidget* w = QApplication::activeModalWidget();
      if (w != nullptr && w != self && w->isVisible()) {
        ++opened;
        w->close();
      }
    });
    watcher.start(10);
    action();
    watcher.stop();
    return opened;
  }

  // Answers the message box that the next click opens and keeps its text (UTF-8).
  static void AnswerNextMessageBox(std::string& text, bool ok) {
    tests::WhenModal<QMessageBox>([&text, ok](QMessageBox* box) {
      text = box->text().toStdString();
      for (QAbstractButton* b : box->buttons()) {
        // With ok true this picks the button labelled OK, with ok false the first one labelled
        // otherwise.
        if ((b->text() == QStringLiteral("OK")) == ok) {
          b->click();
          return;
        }
      }
    });
  }

  // Declared before dlg, so the test's directory is in place when the dialog is constructed and is
  // removed after the dialog is gone.
  tests::CurrentDirectory cwd;
  CAppListDlg dlg;
};

TEST_F(AppListDlgTest, LoadsUpToTheFirstNameMissingAndOkRenumbersAllTenSections) {
  // Section 3 has a file and a time but no name, so loading stops there and the complete section 4
  // is not shown. The unrelated section at the top shows that OK leaves the other settings as they
  // are.
  WriteSettings("[Others Option]\r\nTimer Check=1\r\n" + Entry(1, "alpha", "7", "5") + Entry(2, "beta", "07", "30") +
                Section(3, "", "/bin/gap", "9", "0", "", "", kNormal) + Entry(4, "delta"));
  const int result = Run([&] {
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "alpha|/bin/alpha|7:5|-alpha|/w/alpha|" + kNormal,
                          "beta|/bin/beta|07:30|-beta|/w/beta|" + kNormal,
                      }));
    QTreeWidget* view = View();
    ASSERT_EQ(view->columnCount(), 6);
    const char* headings[] = {"ｱﾌﾟﾘの名前", "実行ﾌｧｲﾙ", "起動時間", "ﾊﾟﾗﾒｰﾀ", "作業ﾃﾞｨﾚｸﾄﾘ", "ｳｨﾝﾄﾞｳの状態"};
    const int widths[] = {100, 250, 100, 100, 100, 100};
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(view->headerItem()->text(c), QString::fromUtf8(headings[c]));
      EXPECT_EQ(view->columnWidth(c), widths[c]);
    }
    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("app_list_dialog.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});
    Click(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // Section 3 had no name: it and section 4 are emptied, the rest added empty.
  std::string expected = "[Others Option]\r\nTimer Check=1\r\n" + Entry(1, "alpha", "7", "5") +
                         Entry(2, "beta", "07", "30") + Empty(3) + Empty(4);
  for (int n = 5; n <= 10; ++n) expected += Empty(n);
  // Comparing the whole file also catches a changed order and stray lines.
  EXPECT_EQ(Settings(), expected);
}

TEST_F(AppListDlgTest, AddAcceptsTheTenthEntryAndRefusesTheEleventh) {
  std::string settings;
  // Nine entries, p1 to p9, leave room for exactly one more.
  for (int n = 1; n <= 9; ++n) settings += Entry(n, std::string("p").append(std::to_string(n)));
  WriteSettings(settings);
  std::string refusal;
  const int result = Run([&] {
    InNextEntryDialog([](QWidget* entry) {
      EXPECT_EQ(Shown(entry, 1036), "通常のウィンドウ");
      Type(entry, 1066, "時報");
      Type(entry, 1064, "/usr/bin/chime");
      Type(entry, 1060, "--loud 'two words'");
      Type(entry, 1061, "/home/taro");
      Type(entry, 1062, "07");
      Type(entry, 1063, "5");
      tests::ControlById<QComboBox>(entry, CAppEntryDlg::IDD, 1036)->setCurrentIndex(2);
    });
    Click(3);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 10);
    // Hour and minute are joined as typed, without padding: "07" and "5" give "07:5".
    EXPECT_EQ(Rows().back(), Sjis("時報") + "|/usr/bin/chime|07:5|--loud 'two words'|/home/taro|" + Sjis("最大化"));

    // With ten rows the Add button opens a message box and no entry dialog, so a box is what has
    // to be answered.
    AnswerNextMessageBox(refusal, true);
    Click(3);
    EXPECT_EQ(dlg.m_list.GetItemCount(), 10);

    // An entry dialog left with Cancel adds nothing.
    InNextEntryDialog([](QWidget*) {}, IDCANCEL);
    // Takes the list back to nine rows; with ten, Add would refuse before the entry dialog could
    // open.
    dlg.m_list.DeleteItem(9);
    Click(3);
    EXPECT_EQ(dlg.m_list.GetItemCount(), 9);
    Click(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(refusal, "これ以上登録できません");
  // The additions and the deletion lived in the list alone, so after Cancel the file is unchanged
  // to the byte.
  EXPECT_EQ(Settings(), settings);
}

TEST_F(AppListDlgTest, ChangeFillsTheEntryFromTheClickedRowAndKeepsItsWindowState) {
  // The stored hour contains a colon, so the row's time reads "7:3:5".
  WriteSettings(Entry(1, "alpha") + Section(2, "beta", "/bin/beta", "7:3", "5", "", "/w", kMin) + Entry(3, "gamma"));
  const int result = Run([&] {
    EXPECT_EQ(WindowsOpenedBy([&] { Click(5); }), 0);  // no row clicked yet
    ClickRow(1);
    EXPECT_EQ(dlg.m_nSel, 1);
    InNextEntryDialog([](QWidget* entry) {
      EXPECT_EQ(Shown(entry, 1066), "beta");
      EXPECT_EQ(Shown(entry, 1064), "/bin/beta");
      // The hour's own colon shifts the split: "7:3:5" gives hour 7, minute 3.
      EXPECT_EQ(Shown(entry, 1062), "7");
      EXPECT_EQ(Shown(entry, 1063), "3");
      EXPECT_EQ(Shown(entry, 1060), "");
      EXPECT_EQ(Shown(entry, 1061), "/w");
      EXPECT_EQ(Shown(entry, 1036), "最小化");
      Type(entry, 1062, "21");
      Type(entry, 1060, "-x");
    });
    Click(5);
    // The minute field was not touched, yet the row now has 3, not the stored 5, because the entry
    // was filled from the split time. OK then writes Hour=21 and Minute=3. The window state comes
    // through the entry dialog unchanged.
    EXPECT_EQ(Rows().at(1), "beta|/bin/beta|21:3|-x|/w|" + kMin);
    Click(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  std::string expected = Entry(1, "alpha") + Section(2, "beta", "/bin/beta", "21", "3", "-x", "/w", kMin) +
                         Entry(3, "gamma");
  for (int n = 4; n <= 10; ++n) expected += Empty(n);
  EXPECT_EQ(Settings(), expected);
}

TEST_F(AppListDlgTest, DeleteAsksFirstAndASecondDeleteTakesTheRowThatMovedUp) {
  WriteSettings(Entry(1, "a") + Entry(2, "b") + Entry(3, "c") + Entry(4, "d") + Entry(5, "e"));
  std::vector<std::string> questions;
  const int result = Run([&] {
    // Row 2 is "c". The rows go from a b c d e to a b d e, and after the last deletion to a b d.
    ClickRow(2);
    std::string question;
    AnswerNextMessageBox(question, true);
    Click(4);
    questions.push_back(question);
    // Deleting does not move the selection number, so it now stands for "d", the row that moved
    // up.
    EXPECT_EQ(dlg.m_nSel, 2);
    AnswerNextMessageBox(question, false);  // about "d" now; cancelled
    Click(4);
    questions.push_back(question);
    // Row 3 is "e", the last one. Once it is deleted, m_nSel is 3 while the valid rows are 0 to 2.
    ClickRow(3);
    AnswerNextMessageBox(question, true);
    Click(4);
    questions.push_back(question);

    // m_nSel now designates no row: Delete and Change do nothing, asking nothing.
    ASSERT_EQ(dlg.m_nSel, 3);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 3);
    // Either click would open a window if it took the stale number for a row: Delete its question,
    // Change the entry dialog.
    EXPECT_EQ(WindowsOpenedBy([&] {
                Click(4);
                Click(5);
              }),
              0);
    EXPECT_EQ(dlg.m_list.GetItemCount(), 3);
    Click(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(questions, (std::vector<std::string>{"c をリストから削除します。", "d をリストから削除します。",
                                                 "e をリストから削除します。"}));
  // Section numbers follow the row positions, so "d" moves from section 4 to section 3 with its
  // values intact.
  std::string expected = Entry(1, "a") + Entry(2, "b") + Section(3, "d", "/bin/d", "7", "5", "-d", "/w/d", kNormal);
  for (int n = 4; n <= 10; ++n) expected += Empty(n);
  EXPECT_EQ(Settings(), expected);
}

TEST_F(AppListDlgTest, CancelAfterEditsLeavesTheFileAndPutsTheDirectoryBack) {
  const std::string settings = Entry(1, "a") + Entry(2, "b");
  WriteSettings(settings);
  const int result = Run([&] {
    // Deleting row 0 leaves "b" there with m_nSel still 0. The Change further down therefore edits
    // "b" without another click, while the added "n" is row 1.
    ClickRow(0);
    std::string question;
    AnswerNextMessageBox(question, true);
    Click(4);
    InNextEntryDialog([](QWidget* entry) {
      Type(entry, 1066, "n");
      Type(entry, 1064, "/f");
      Type(entry, 1061, "/d");
      Type(entry, 1062, "1");
      Type(entry, 1063, "2");
    });
    Click(3);
    InNextEntryDialog([](QWidget* entry) { Type(entry, 1066, "renamed"); });
    Click(5);
    ASSERT_EQ(dlg.m_list.GetItemCount(), 2);
    EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "renamed");
    ASSERT_TRUE(platform::files::SetCurrentDirectoryNative("/"));  // as a browse moves it
    Click(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  // The dialog puts the directory back on Cancel too, not just when it saves.
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), cwd.path());
  EXPECT_EQ(Settings(), settings);
}

TEST_F(AppListDlgTest, OkWritesIntoTheDirectoryItWasOpenedIn) {
  WriteSettings(Entry(1, "a"));
  tests::TempDir elsewhere;
  Run([&] {
    // Moves the process elsewhere while the dialog is open. OK has to return to the first
    // directory before it writes, or TAVEK.INI would appear in the wrong place.
    ASSERT_TRUE(platform::files::SetCurrentDirectoryNative(elsewhere.path()));
    Click(IDOK);
  });
  EXPECT_EQ(platform::files::GetCurrentDirectoryNative(), cwd.path());
  EXPECT_FALSE(std::filesystem::exists(elsewhere.file("TAVEK.INI")));
  // The settings began with section 1 alone, so section 10 proves that OK did write, and wrote
  // here.
  EXPECT_NE(Settings().find("[Application10]"), std::string::npos);
}

TEST_F(AppListDlgTest, ADoubleClickStartsTheRowsProgramAtOnce) {
  tests::TempDir elsewhere;
  const std::string program = elsewhere.file("clicked");
  // The installed program records each run's arguments and working directory, which are read back
  // after the dialog has closed.
  tests::InstallMarkerProgram(program);
  // Both rows name the same program, so the argument tells them apart: a run with "never" would
  // come from the first row.
  WriteSettings(Section(1, "odd", program, "7", "5", "never", elsewhere.path(), "hidden") +
                Section(2, "go", program, "7", "5", "now 'and then'", elsewhere.path(), kMin));
  Run([&] {
    ClickRow(0, true);  // a window state outside the three: nothing starts
    ClickRow(1, true);
    ASSERT_TRUE(tests::WaitForMarkerRuns(program, 1));
    // The condition is never true, so this simply waits 300 ms. A second, unwanted start gets time
    // to be recorded before the runs are counted.
    tests::WaitFor([] { return false; }, 300);
    Click(IDCANCEL);
  });
  const std::vector<tests::MarkerRun> runs = tests::MarkerRuns(program);
  ASSERT_EQ(runs.size(), 1u);
  // Single quotes group words: now 'and then' arrives as two arguments, without the quotes.
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"now", "and then"}));
  EXPECT_EQ(runs[0].cwd, elsewhere.path());
}

}  // namespace
