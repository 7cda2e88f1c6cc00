// The end of a run: its result in the status line, the tray icon and the sound,
// then after an end notification the hang-up and the shutdown.
#include "common/run_state.h"
#include "notify/result_words.h"
#include "notify/run_templates.h"
#include "platform/profile.h"
#include "platform/shutdown.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "settings/keys.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

void CMainDlg::ShowRunResult() {
  if (g_nResultFlags == 0) {
    ShowStatus(Sjis("転送成功"));
    ShowTrayResult(true);
    PlayResultSound("Trans Good");
  } else {
    const std::string word = ResultWord(g_nResultFlags);
    if (!word.empty()) ShowStatus(word);
    if (m_bFtp != 0 && HtmlListOfKind(*this, g_nNotifyKind).empty()) ShowStatus(Sjis("FTPﾌｧｲﾙ不足"));
    if (m_bMail != 0 && MailTextOfKind(*this, g_nNotifyKind).empty()) ShowStatus(Sjis("ﾒｰﾙﾌｧｲﾙ不足"));
    ShowTrayResult(false);
    PlayResultSound("Trans Fail");
    g_nResultFlags = 0;
  }
  g_bTransferBusy = 0;
  GetDlgItem(1018).SetText(Sjis("手動転送"));
}

// The WAV file the sound settings name, or the beep when they name none.
void CMainDlg::PlayResultSound(const char* key) {
  const std::string file =
      platform::GetPrivateProfileString(settings::kSoundOption, key, "", settings::kTextBuffer, settings::kSettingsFile);
  if (file.empty()) {
    platform::Beep(1000, 500);
  } else {
    platform::PlaySoundAsync(file);
  }
}

void CMainDlg::FinishRun() {
  ShowRunResult();
  if (g_nNotifyKind != 2) return;
  if (m_bRasTimer != 0 && g_bRasConnected == 1) ToggleDialup();
  if (platform::GetPrivateProfileInt(settings::kExtendOption, "Shutdown", 0, settings::kSettingsFile) != 1) return;
  SaveSettings();
  std::string error;
  if (!platform::RequestPowerOff(&error)) AppendLog("Shutdown refused!! " + error + "\r\n");
}
