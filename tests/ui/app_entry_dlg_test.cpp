// The entry dialog of a registered program: what its OK accepts and refuses,
// the window state it shows, and the file and folder its browse sets.
#include "ui/app_entry_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"
#include "support/cut_texts.h"
#include "support/marker_program.h"
#include "support/modal.h"
#include "support/temp_dir.h"

using platform::text::Sjis;

namespace {

// The click runs the button's handler before this returns, including any message box or file
// dialog the handler opens. An answer to such a window must therefore be set up before the call.
// IDs 1 and 2 are OK and Cancel, and id must name a push button because the cast's result is used
// unchecked.
void Click(CAppEntryDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id).widget())->click(); }


// Gives each field an acceptable value, so a test that then spoils one control sees the refusal of
// that control alone. Call it before the dialog opens. m_strWindow is left alone, which the last
// check of the empty-field test relies on.
void Fill(CAppEntryDlg& dlg) {
  dlg.m_strName = Sjis("時計");
  dlg.m_strFile = "/usr/bin/xclock";
  dlg.m_strHour = std::string(1, '7');  // GCC 12 warns falsely (-Wrestrict) on the one-letter literal
  dlg.m_strMinute = "30";
  dlg.m_strParam = "";
  dlg.m_strWorkDir = "/tmp";
}

TEST(AppEntryDlg, OkAcceptsTimesFromZeroToTwentyThreeFiftyNineKeptAsTyped) {
  struct Case {
    const char* hour;
    const char* minute;
    bool accepted;
  };
  // The limits are tried from both sides: 23:59 and 0:0 pass, hour 24 and minute 60 do not. Text
  // is read as the number at its front, so " 7" counts as 7 and "5:" as 5, while a minus sign
  // leads to a refusal.
  const Case cases[] = {
      {"23", "59", true}, {"0", "0", true},   {"07", "030", true}, {"ab", "x", true},  // letters count as 0
      {" 7", "5:", true}, {"24", "0", false}, {"0", "60", false},  {"-1", "0", false},
      {"7", "-01", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
    CAppEntryDlg dlg;
    Fill(dlg);
    std::string message;
    const int result = tests::RunModalDialog(dlg, [&] {
      dlg.GetDlgItem(1062).SetText(c.hour);
      dlg.GetDlgItem(1063).SetText(c.minute);
      // Armed only for a refusal, and before the click that opens the box. In an accepted case
      // message stays empty, which the check after the run expects.
      if (!c.accepted) tests::AnswerNextMessageBox(message);
      Click(dlg, 1);
      if (!c.accepted) {
        EXPECT_TRUE(dlg.IsWindowVisible());  // stays, with the input kept
        EXPECT_EQ(dlg.GetDlgItem(1062).GetText(), c.hour);
        // A refused OK leaves the dialog open, so the body has to end the modal run itself.
        Click(dlg, 2);
      }
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(message, c.accepted ? "" : "時間が不正です。");
    if (c.accepted) {
      // The check does not normalise the text: "07" and "030" come back with their zeros.
      EXPECT_EQ(dlg.m_strHour, c.hour);
      EXPECT_EQ(dlg.m_strMinute, c.minute);
    }
  }
}

TEST(AppEntryDlg, OkRefusesAnEmptyFieldButNotEmptyParameters) {
  // Name, file, hour, minute and working folder in turn. The parameters, control 1060, are left
  // out because they may be empty.
  for (const int id : {1066, 1064, 1062, 1063, 1061}) {
    SCOPED_TRACE(id);
    CAppEntryDlg dlg;
    Fill(dlg);
    std::string message;
    const int result = tests::RunModalDialog(dlg, [&] {
      // When id is 1062 the next line replaces this "99". In the other four rounds both errors are
      // present, and the message shows which check came first.
      dlg.GetDlgItem(1062).SetText("99");  // emptiness is checked before the time
      dlg.GetDlgItem(id).SetText("");
      tests::AnswerNextMessageBox(message);
      Click(dlg, 1);
      EXPECT_TRUE(dlg.IsWindowVisible());
      Click(dlg, 2);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(message, "未入力項目があります。");
  }
  CAppEntryDlg dlg;
  Fill(dlg);
  EXPECT_EQ(tests::RunModalDialog(dlg, [&] { Click(dlg, 1); }), IDOK);
  EXPECT_EQ(dlg.m_strParam, "");
  // Fill set no window state, so OK has stored the list's first entry in the member.
  EXPECT_EQ(dlg.m_strWindow, Sjis("通常のウィンドウ"));
}

TEST(AppEntryDlg, TheWindowStateListShowsTheMembersStateOrTheFirstOne) {
  struct Case {
    // The member holds the dialog's own encoding, while shown is UTF-8 to compare with Qt's text.
    std::string member;
    std::string shown;
  };
  const Case cases[] = {
      {Sjis("最小化"), "最小化"},
      {Sjis("最大化"), "最大化"},
      {"", "通常のウィンドウ"},
      {"normal", "通常のウィンドウ"},
      {Sjis("最"), "通常のウィンドウ"},  // the item equal to it, not one that begins with it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    CAppEntryDlg dlg;
    dlg.m_strWindow = c.member;
    tests::RunModalDialog(dlg, [&] {
      auto* list = qobject_cast<QComboBox*>(dlg.GetDlgItem(1036).widget());
      ASSERT_EQ(list->count(), 3);
      EXPECT_EQ(list->itemText(0), QString::fromUtf8("通常のウィンドウ"));
      EXPECT_EQ(list->itemText(1), QString::fromUtf8("最小化"));
      EXPECT_EQ(list->itemText(2), QString::fromUtf8("最大化"));
      EXPECT_EQ(list->currentText().toStdString(), c.shown);
      Click(dlg, 2);
    });
  }
}

TEST(AppEntryDlg, BrowseOffersAllFilesFirstAndSetsTheFileAndItsFolder) {
  tests::CurrentDirectory cwd;
  tests::TempDir elsewhere;
  // The folder name is not ASCII, so the chosen path has to survive the conversion from Qt's text
  // to the dialog's encoding.
  const std::string tools = elsewhere.file("ツール");
  std::filesystem::create_directories(tools);
  tests::InstallMarkerProgram(tools + "/backup");  // a Linux program: no extension

  CAppEntryDlg dlg;
  // Name and parameters get values here to show that browsing leaves them alone.
  dlg.m_strName = "keep";
  dlg.m_strParam = "-v";
  const int result = tests::RunModalDialog(dlg, [&] {
    // Registered before the click on 1065, because the file dialog runs inside that click.
    tests::WhenModal<QFileDialog>([&](QFileDialog* fileDlg) {
      EXPECT_EQ(fileDlg->nameFilters(),
                (QStringList{QString::fromUtf8("すべてのﾌｧｲﾙ(*) (*)"), QString::fromUtf8("実行ﾌｧｲﾙ(*.exe) (*.exe)"),
                             QString::fromUtf8("実行ﾌｧｲﾙ(*.com) (*.com)"),
                             QString::fromUtf8("ﾊﾞｯﾁﾌｧｲﾙ(*.bat) (*.bat)")}))
          << fileDlg->nameFilters().join(" / ").toStdString();
      fileDlg->setDirectory(QString::fromStdString(tools));
      fileDlg->selectFile(QStringLiteral("backup"));
      tests::PressOpen(fileDlg);
    });
    Click(dlg, 1065);
    EXPECT_EQ(dlg.GetDlgItem(1064).GetText(), platform::text::FromUtf8(tools + "/backup"));
    EXPECT_EQ(dlg.GetDlgItem(1061).GetText(), platform::text::FromUtf8(tools));
    EXPECT_EQ(dlg.GetDlgItem(1066).GetText(), "keep");
    EXPECT_EQ(dlg.GetDlgItem(1060).GetText(), "-v");
    // The hour and minute are still empty at this point, and OK would refuse them.
    dlg.GetDlgItem(1062).SetText("6");
    dlg.GetDlgItem(1063).SetText("0");

    EXPECT_TRUE(dlg.SaveScreenshot(tests::ScreenshotPath("app_entry_dialog.png")));
    EXPECT_EQ(tests::CutTexts(dlg.GetDlgItem(1).widget()->window()), std::vector<std::string>{});
    Click(dlg, 1);
  });
  EXPECT_EQ(result, IDOK);
  // The browse filled the controls; the members are checked after OK has copied them over.
  EXPECT_EQ(dlg.m_strFile, platform::text::FromUtf8(tools + "/backup"));
  EXPECT_EQ(dlg.m_strWorkDir, platform::text::FromUtf8(tools));

  // A cancelled browse changes nothing.
  CAppEntryDlg again;
  again.m_strFile = "/bin/true";
  tests::RunModalDialog(again, [&] {
    tests::CancelNextFileDialog();
    Click(again, 1065);
    EXPECT_EQ(again.GetDlgItem(1064).GetText(), "/bin/true");
    // An empty folder shows that none was derived from the "/bin/true" already in the file field.
    EXPECT_EQ(again.GetDlgItem(1061).GetText(), "");
    Click(again, 2);
  });
}

}  // namespace
