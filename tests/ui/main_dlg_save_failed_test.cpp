// A save at the endings that cannot write TAVEK.INI: the user is told, and the
// file stays as it was; the desktop session's end asks nobody.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "res/menu_template.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/main_dlg.h"

namespace {

const std::string kSettings = "; hand-written\r\n[FTP Option]\r\nAccount=taro\r\n";

TEST(MainDlgSaveFailed, TheUserIsToldAndTheFileStays) {
  for (const UINT command : {static_cast<UINT>(IDCANCEL), ID_MENU_EXIT}) {
    SCOPED_TRACE(command);
    tests::CurrentDirectory cwd;
    tests::WriteFile(cwd.file("TAVEK.INI"), kSettings);
    ::chmod(cwd.file("TAVEK.INI").c_str(), 0444);  // not written, to root either

    int boxes = 0;
    std::string text;
    tests::AnswerNextMessageBox(text, &boxes);
    CMainDlg dlg;
    QTimer::singleShot(0, [&] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0); });
    dlg.DoModal();

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text.find("設定を TAVEK.INI に保存できませんでした"), 0u) << text;
    EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), kSettings);
  }
}

TEST(MainDlgSaveFailed, TheSessionEndAsksNobody) {
  tests::CurrentDirectory cwd;
  tests::WriteFile(cwd.file("TAVEK.INI"), kSettings);
  ::chmod(cwd.file("TAVEK.INI").c_str(), 0444);
  int boxes = 0;
  QTimer watch;  // runs in every nested loop too: a box would be seen and closed
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->buttons().front()->click();
    }
  });
  watch.start(20);
  CMainDlg dlg;
  QTimer::singleShot(0, [&] { dlg.EndForSessionEnd(); });
  dlg.DoModal();
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(tests::ReadFile(cwd.file("TAVEK.INI")), kSettings);
}

}  // namespace
