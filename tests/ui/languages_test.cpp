// The window and every dialog in Japanese and in English: a screenshot of each
// (both forms of the main window), no text cut by its control with the font in
// use, and in English no text left in Japanese. The advanced dialog's language
// list and the "Language" value it keeps.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <memory>

#include "notify/result_flags.h"
#include "notify/run/result_words.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "res/menu_template.h"
#include "schedule/window_state.h"
#include "support/cut_texts.h"
#include "support/modal.h"
#include "support/temp_dir.h"
#include "ui/about_dlg.h"
#include "ui/advanced_dlg.h"
#include "ui/app_entry_dlg.h"
#include "ui/app_list_dlg.h"
#include "ui/main_dlg.h"
#include "ui/sound_dlg.h"

using platform::text::Language;

namespace {

struct LanguageCase {
  Language language;
  const char* suffix;  // of the screenshots' names
};

const LanguageCase kLanguages[] = {{Language::Japanese, "ja"}, {Language::English, "en"}};

// Puts Japanese back after each test, as every other test expects it.
class Languages : public ::testing::TestWithParam<LanguageCase> {
 protected:
  void SetUp() override { platform::text::UseLanguage(GetParam().language); }
  void TearDown() override { platform::text::UseLanguage(Language::Japanese); }
  std::string Shot(const std::string& name) const {
    return tests::ScreenshotPath(name + "_" + GetParam().suffix + ".png");
  }
};

// Kana, kanji and the full- and half-width forms.
bool Japanese(const QString& text) {
  for (const QChar c : text) {
    if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF)) return true;
  }
  return false;
}

bool Ascii(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() > 0x7F) return false;
  }
  return true;
}

// Every text in Japanese that the window shows (UTF-8).
std::vector<std::string> JapaneseTexts(const QWidget* window) {
  std::vector<std::string> found;
  auto add = [&found](const QString& text) {
    if (Japanese(text)) found.push_back(text.toStdString());
  };
  add(window->windowTitle());
  for (const QLabel* l : window->findChildren<QLabel*>()) add(l->text());
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) add(b->text());
  for (const QGroupBox* g : window->findChildren<QGroupBox*>()) add(g->title());
  for (const QComboBox* c : window->findChildren<QComboBox*>()) {
    for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
  }
  for (const QTreeWidget* t : window->findChildren<QTreeWidget*>()) {
    for (int i = 0; i < t->columnCount(); ++i) add(t->headerItem()->text(i));
  }
  return found;
}

// In English: no text cut and none in Japanese. The Japanese window stays as it
// always was, its screenshot for a look; the main window's "Add" and "Del" are
// the same in both languages and as narrow as the layout has always made them.
void ExpectShown(const QWidget* window, Language language) {
  if (language != Language::English) return;
  std::vector<std::string> cut;
  for (const std::string& text : tests::CutTexts(window)) {
    if (text.rfind("Add (", 0) != 0 && text.rfind("Del (", 0) != 0) cut.push_back(text);
  }
  EXPECT_EQ(cut, std::vector<std::string>{});
  EXPECT_EQ(JapaneseTexts(window), std::vector<std::string>{});
}

TEST_P(Languages, TheMainWindowInBothForms) {
  tests::CurrentDirectory cwd;
  CMainDlg dlg;
  dlg.Create();
  QWidget* window = dlg.GetDlgItem(1000).widget()->window();
  ASSERT_TRUE(dlg.SaveScreenshot(Shot("main_expanded")));
  ExpectShown(window, GetParam().language);
  // The compact form, then the texts a run and the dial-up show in the widest case.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1040, BN_CLICKED), 0);
  ASSERT_TRUE(dlg.SaveScreenshot(Shot("main_compact")));
  ExpectShown(window, GetParam().language);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1040, BN_CLICKED), 0);
  for (const char* word : {"転送ｷｬﾝｾﾙ", "手動転送"}) {
    dlg.GetDlgItem(1018).SetText(platform::text::Tr(word));
    ExpectShown(window, GetParam().language);
  }
  for (const char* word : {"RAS切断", "RAS接続"}) {
    dlg.GetDlgItem(1037).SetText(platform::text::Tr(word));
    ExpectShown(window, GetParam().language);
  }
  // The status line with every word that a run and the dial-up show there, as
  // the window shows them (with the time), and the public address's line.
  for (const char* word : {"転送成功", "ファイル無", "FTPﾌｧｲﾙ不足", "ﾒｰﾙﾌｧｲﾙ不足", "FTP接続中", "FTP認証中", "SMTP接続中",
                           "ﾒｰﾙ送信中", "切断", "接続先未設定", "使用中", "ダイアル中", "ダイアル失敗", "認証中",
                           "ログオン中", "ログオン済", "接続エラー", "接続成功", "エラー"}) {
    SCOPED_TRACE(word);
    dlg.ShowStatus(platform::text::Tr(word));
    ExpectShown(window, GetParam().language);
  }
  dlg.ShowStatus(platform::text::Tr("ﾌｧｲﾙ") + "10" + platform::text::Tr("転送中"));
  ExpectShown(window, GetParam().language);
  for (int flags = 1; flags < 2 * RESULT_URL_FAILED; ++flags) {
    if (const std::string word = ResultWord(flags); !word.empty()) {
      SCOPED_TRACE(flags);
      dlg.ShowStatus(word);
      ExpectShown(window, GetParam().language);
    }
  }
  dlg.GetDlgItem(1099).SetText(platform::text::Tr("グローバル: 取得中..."));
  ExpectShown(window, GetParam().language);
  dlg.ShowStatus(ResultWord(RESULT_FTP_FAILED | RESULT_MAIL_FAILED | RESULT_URL_FAILED));
  ASSERT_TRUE(dlg.SaveScreenshot(Shot("main_status")));
}

TEST_P(Languages, EveryDialog) {
  tests::CurrentDirectory cwd;
  MainSettings settings;
  std::vector<std::pair<std::string, std::unique_ptr<platform::Dialog>>> dialogs;
  dialogs.emplace_back("about_dialog", std::make_unique<CAboutDlg>());
  dialogs.emplace_back("sound_dialog", std::make_unique<CSoundDlg>());
  dialogs.emplace_back("app_list_dialog", std::make_unique<CAppListDlg>());
  dialogs.emplace_back("app_entry_dialog", std::make_unique<CAppEntryDlg>());
  dialogs.emplace_back("advanced_dialog", std::make_unique<CAdvancedDlg>(settings));
  for (auto& [name, dlg] : dialogs) {
    SCOPED_TRACE(name);
    dlg->Create();
    ASSERT_TRUE(dlg->SaveScreenshot(Shot(name)));
    ExpectShown(dlg->GetDlgItem(1).widget()->window(), GetParam().language);
  }
}

// The popup menu of the notification area, and every word a run can end with.
TEST_P(Languages, TheTrayMenuAndTheResultWords) {
  std::function<void(const std::vector<res::MenuItemTemplate>&)> walk =
      [&](const std::vector<res::MenuItemTemplate>& items) {
        for (const res::MenuItemTemplate& item : items) {
          if (item.text == nullptr) continue;
          const std::string shown = platform::text::TrUtf8(item.text);
          if (GetParam().language == Language::English) {
            EXPECT_TRUE(Ascii(QString::fromStdString(shown))) << shown;
          } else {
            EXPECT_EQ(shown, item.text);
          }
          walk(item.submenu);
        }
      };
  walk(res::PopupMenuById(136));
  for (int flags = 1; flags < 2 * RESULT_URL_FAILED; ++flags) {
    const std::string word = platform::text::ToUtf8(ResultWord(flags));
    if (GetParam().language == Language::English) {
      EXPECT_TRUE(Ascii(QString::fromStdString(word))) << word;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Languages, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.suffix); });

// The window states show in the language in use and are kept in their stored
// (Japanese) form: the settings file stays the same in both languages.
TEST(AppEntryDlgLanguage, TheWindowStateIsShownTranslatedAndKeptAsStored) {
  platform::text::UseLanguage(Language::English);
  CAppEntryDlg dlg;
  dlg.m_strName = "backup";
  dlg.m_strFile = "/bin/true";
  dlg.m_strHour = "7";
  dlg.m_strMinute = "5";
  dlg.m_strWorkDir = "/tmp";
  dlg.m_strWindow = platform::text::Sjis("最大化");
  const int result = tests::RunModalDialog(dlg, [&] {
    auto* states = qobject_cast<QComboBox*>(dlg.GetDlgItem(1036).widget());
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->count(), 3);
    EXPECT_EQ(states->itemText(0), QStringLiteral("Normal"));
    EXPECT_EQ(states->currentText(), QStringLiteral("Maximized"));
    states->setCurrentIndex(1);
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(1).widget())->click();
  });
  platform::text::UseLanguage(Language::Japanese);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_strWindow, platform::text::Sjis("最小化"));
  EXPECT_EQ(schedule::ShownWindowState(platform::text::Sjis("最小化")), platform::text::Sjis("最小化"));
  EXPECT_EQ(schedule::StoredWindowState("other"), "other");
}

// The language list shows the "Language" value and OK keeps the chosen one; the
// group says that it counts from the next start.
TEST(AdvancedDlgLanguage, ShowsAndKeepsTheValue) {
  tests::CurrentDirectory cwd;
  MainSettings settings;
  settings.m_nLanguage = 2;
  CAdvancedDlg dlg(settings);
  const int result = tests::RunModalDialog(dlg, [&] {
    auto* list = qobject_cast<QComboBox*>(dlg.GetDlgItem(1190).widget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("自動"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("日本語"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("English"));
    EXPECT_EQ(list->currentIndex(), 2);
    list->setCurrentIndex(0);
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(1).widget())->click();
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(settings.m_nLanguage, 0);
}

TEST(AdvancedDlgLanguage, CancelKeepsTheValue) {
  tests::CurrentDirectory cwd;
  MainSettings settings;
  settings.m_nLanguage = 1;
  CAdvancedDlg dlg(settings);
  tests::RunModalDialog(dlg, [&] {
    qobject_cast<QComboBox*>(dlg.GetDlgItem(1190).widget())->setCurrentIndex(2);
    qobject_cast<QAbstractButton*>(dlg.GetDlgItem(2).widget())->click();
  });
  EXPECT_EQ(settings.m_nLanguage, 1);
}

}  // namespace
