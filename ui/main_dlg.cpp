#include "ui/main_dlg.h"

#include "dialup/dialup.h"
#include "notify/history/history_recorder.h"
#include "notify/run/connections.h"
#include "platform/app_name.h"
#include "platform/message_box.h"
#include "platform/remote_access.h"
#include "platform/sockets.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/tls_trust.h"
#include "platform/translate.h"
#include "platform/tray.h"
#include "settings/globals.h"
#include "schedule/minute_rule.h"
#include "res/menu_template.h"
#include "settings/settings_io.h"
#include "ui/control_ids.h"
#include "ui/window_messages.h"

using namespace platform;
using platform::text::Tr;


CMainDlg::CMainDlg() : Dialog(IDD) {
  CreateRun();
  StartSockets();  // the sockets service first
  settings::LoadSettings(m_settings);
  platform::tls::SetCaFileSetting(m_settings.m_strCaFile);

  SetMessageMap({
      OnMessage(WM_SYSCOMMAND, [this](WPARAM w, LPARAM l) { return DefWindowProc(WM_SYSCOMMAND, w, l); }),
      OnMessage(WM_PAINT, [this](WPARAM, LPARAM) -> LRESULT {
        OnPaintIconic();
        return 0;
      }),
      OnMessage(WM_QUERYDRAGICON, [this](WPARAM, LPARAM) -> LRESULT { return m_hIcon; }),
      OnCommand(IDC_ADD_RECIPIENT, [this] { OnAddRecipient(); }),
      OnCommandCode(IDC_RECIPIENT_EDIT, EN_CHANGE, [this] { OnReadControls(); }),
      OnCommand(IDC_TASKTRAY_CHECK, [this] { OnTasktrayCheck(); }),
      OnCommand(IDC_TRANSFER, [this] { OnTransferButton(); }),
      OnCommand(IDC_MAIL_CHECK, [this] { OnMailCheck(); }),
      OnCommand(IDC_FTP_CHECK, [this] { OnFtpCheck(); }),
      OnCommand(IDC_TIMER_CHECK, [this] { OnTimerCheck(); }),
      OnMessage(WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
        OnTimer(static_cast<UINT>(id));
        return 0;
      }),
      OnCommand(IDC_DELETE_RECIPIENT, [this] { OnDeleteRecipient(); }),
      OnCommand(IDC_VERSION, [this] { OnVersionDialog(); }),
      OnCommandCode(IDC_ADDRESS_LIST, CBN_SELCHANGE, [this] { OnSelChangeAddress(); }),
      OnCommand(IDC_SETTINGS_TOGGLE, [this] { OnSettingsToggle(); }),
      OnCommand(IDC_COPY_ADDRESS, [this] { OnCopyAddress(); }),
      OnCommandCode(IDC_DIALUP_LIST, CBN_SELCHANGE, [this] { OnSelChangeDialup(); }),
      OnCommand(IDC_DIAL, [this] { ToggleDialup(); }),
      OnCommand(IDC_RAS_TIMER_CHECK, [this] {
        OnReadControls();
        if (m_settings.m_bRasTimer != 0) ShowDialupFault();
      }),
      OnCommandCode(IDC_DIALUP_LIST, CBN_DROPDOWN, [this] { ShowDialupFault(); }),
      OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> LRESULT {
        OnDestroy();
        return 0;
      }),
      OnCommand(IDC_HELP, [this] { OnHelp(); }),
      OnCommand(IDC_SOUND, [this] { OnSoundDialog(); }),
      OnCommand(32651, [] {}),  // the framework's help command; nothing sends it
      OnCommand(IDC_APP_LIST, [this] { OnAppListDialog(); }),
      OnMessage(WM_PASSWORD_UNREAD, [this](WPARAM, LPARAM) -> LRESULT {
        AfxMessageBox(UnreadPasswordMessage(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
      }),
      OnCommand(IDC_ADVANCED, [this] { OnAdvancedDialog(); }),
      OnCommand(IDC_BROWSE_START_HTML, [this] { OnBrowseTemplate(IDC_START_HTML); }),
      OnCommand(IDC_BROWSE_END_HTML, [this] { OnBrowseTemplate(IDC_END_HTML); }),
      OnCommand(IDC_BROWSE_START_TEXT, [this] { OnBrowseTemplate(IDC_START_TEXT); }),
      OnCommand(IDC_BROWSE_END_TEXT, [this] { OnBrowseTemplate(IDC_END_TEXT); }),
      OnCommand(IDC_LOG_WINDOW, [this] { ShowLogWindow(); }),
      OnCommand(IDC_HISTORY, [this] { OnHistoryDialog(); }),
  });
}

void CMainDlg::DoDataExchange(DataExchange& dx) {
  DDX_Check(dx, IDC_FTP_CHECK, m_settings.m_bFtp);
  DDX_Check(dx, IDC_MAIL_CHECK, m_settings.m_bMail);
  DDX_Text(dx, IDC_FTP_ACCOUNT, m_settings.m_strFtpAccount);
  DDX_Text(dx, IDC_RECIPIENT_EDIT, m_settings.m_strRecipient);
  DDX_Text(dx, IDC_FTP_PASSWORD, m_settings.m_strFtpPassword);
  DDX_Text(dx, IDC_FTP_SERVER, m_settings.m_strFtpServer);
  DDX_LBString(dx, IDC_RECIPIENT_LIST, m_settings.m_strRecipientSel);
  DDX_Check(dx, IDC_TASKTRAY_CHECK, m_settings.m_bTasktray);
  DDX_Check(dx, IDC_TIMER_CHECK, m_settings.m_bTimer);
  DDX_Text(dx, IDC_START_HOUR, m_settings.m_strStartHour);
  DDX_Text(dx, IDC_START_HTML, m_settings.m_strStartHtml);
  DDX_Text(dx, IDC_START_MINUTE, m_settings.m_strStartMinute);
  DDX_Text(dx, IDC_FTP_DIR, m_settings.m_strFtpDir);
  DDX_Text(dx, IDC_START_TEXT, m_settings.m_strStartText);
  FlushLog();  // the edit holds the whole log before it is exchanged
  DDX_Text(dx, IDC_LOG, m_settings.m_strLog);
  DDX_Text(dx, IDC_SMTP_SERVER, m_settings.m_strSmtpServer);
  DDX_Text(dx, IDC_END_HTML, m_settings.m_strEndHtml);
  DDX_Text(dx, IDC_END_MINUTE, m_settings.m_strEndMinute);
  DDX_Text(dx, IDC_END_TEXT, m_settings.m_strEndText);
  DDX_Text(dx, IDC_END_HOUR, m_settings.m_strEndHour);
  DDX_CBString(dx, IDC_ADDRESS_LIST, m_settings.m_strAddress);
  DDX_CBString(dx, IDC_DIALUP_LIST, m_settings.m_strRasEntry);
  DDX_Check(dx, IDC_RAS_TIMER_CHECK, m_settings.m_bRasTimer);
}

bool CMainDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetProp(ApplicationName(), 1);
  SetIcon(m_hIcon);
  SetConnectionOwner(this);
  SetTimer(TIMER_MINUTE, schedule::MsToNextMinute(platform::Now()));

  FillRecipientList();
  UpdateData(TRUE);

  OnMailCheck();
  OnFtpCheck();
  OnTimerCheck();
  OnTasktrayCheck();
  PlaceWindow();
  // Started once the window is on its way to the screen: the own name's
  // addresses and the phonebook (nmcli) come back as messages, and their lists
  // are filled then.
  char hostName[80] = {};
  platform::gethostname(hostName, sizeof hostName);
  LookupOwnName(hostName);
  CDialup::ReadPhonebook(this, [this] { OnPhonebookRead(); });
  ApplyChangeCheck();
  if (m_settings.m_nAddressSource == 1) LookUpPublicAddress(false);
  if (!m_settings.m_strPasswordProblem.empty() || !m_settings.m_strMailPasswordProblem.empty()) PostMessage(WM_PASSWORD_UNREAD, 0, 0);
  return true;
}

// One message for both passwords: they share the key, so they usually fail
// together, for the same reason, which is then given once.
std::string CMainDlg::UnreadPasswordMessage() const {
  const bool ftp = !m_settings.m_strPasswordProblem.empty();
  const bool mail = !m_settings.m_strMailPasswordProblem.empty();
  std::string text = Tr(ftp && mail ? "保存されている FTP パスワードとメール パスワードを読めません。\n"
                        : ftp       ? "保存されている FTP パスワードを読めません。\n"
                                    : "保存されているメール パスワードを読めません。\n");
  if (ftp) text += m_settings.m_strPasswordProblem;
  if (mail && (!ftp || m_settings.m_strMailPasswordProblem != m_settings.m_strPasswordProblem)) {
    text += (ftp ? "\n" : "") + m_settings.m_strMailPasswordProblem;
  }
  return text + Tr("\n\n保存されているパスワードは、新しいパスワードを入力するまでそのまま残します。");
}

void CMainDlg::OnPhonebookRead() {
  FillPhonebookList();
  ReadChosenEntry();
  // A connection to the chosen entry that is already up is the program's own.
  CDialup dialup;
  if (FindActiveConnection(dialup, m_settings.m_strRasEntry)) {
    g_bRasConnected = 1;
    GetDlgItem(IDC_DIAL).SetText(Tr("RAS切断"));
    RefreshAddressList();
  }
}

void CMainDlg::FillPhonebookList() {
  Control list = GetDlgItem(IDC_DIALUP_LIST);
  for (int i = 0;; ++i) {
    const std::string name = g_Dialup.GetEntryName(i);
    if (name.empty()) break;
    list.InsertString(i, name);
    if (name == Tr("エラー")) {
      m_strDialupFault = "Dial-up entries cannot be read: " + platform::RasGetErrorString(g_Dialup.m_nLastError) + ".\r\n";
    }
    if (name == Tr("ありません") || name == Tr("エラー")) break;
  }
  list.SetCurSel(m_settings.m_nDialupAdapterNo < list.GetCount() ? m_settings.m_nDialupAdapterNo : -1);
  // A user who never dials is not told of the fault: it is shown when the
  // dial-up is on, and when the list is opened or a dial asked for.
  if (!m_strDialupFault.empty()) {
    if (m_settings.m_bRasTimer != 0) {
      ShowDialupFault();
    } else {
      list.SetCurSel(-1);
    }
  }
}

// The list's "エラー" chosen and the reason in the log.
void CMainDlg::ShowDialupFault() {
  if (m_strDialupFault.empty()) return;
  GetDlgItem(IDC_DIALUP_LIST).SetCurSel(0);
  LogDialupFault();
}

void CMainDlg::ReadChosenEntry() {
  Control list = GetDlgItem(IDC_DIALUP_LIST);
  const int sel = list.GetCurSel();
  m_settings.m_strRasEntry = sel < 0 ? std::string() : list.GetItemText(sel);
}

// Says why the phonebook list holds "エラー", unless the log says so already.
void CMainDlg::LogDialupFault() {
  if (!m_strDialupFault.empty() && m_settings.m_strLog.find(m_strDialupFault) == std::string::npos) AppendLog(m_strDialupFault);
}

void CMainDlg::OnSelChangeDialup() { m_settings.m_nDialupAdapterNo = GetDlgItem(IDC_DIALUP_LIST).GetCurSel(); }

// Enter does nothing: the window stays open.
void CMainDlg::OnOK() {}

void CMainDlg::OnCancel() {
  if (m_settings.m_bTasktray == 1) {
    // Without a notification area no icon could bring a hidden window back:
    // closing ends the program as 終了 does.
    if (!platform::TrayAvailable()) return OnMenuExit();
    HideToTray();
    return;
  }
  if (!SaveSettings()) TellSaveFailed();
  StopSockets();
  EndDialog(IDCANCEL);
}

void CMainDlg::OnMenuExit() {
  if (m_settings.m_bTasktray == 1) DeleteTrayIcon();
  if (!SaveSettings() && !m_bSessionEnding) TellSaveFailed();
  StopSockets();
  // The framework's OK: the controls into the members once more, then the end.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CMainDlg::EndForSessionEnd() {
  m_bSessionEnding = true;
  SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_EXIT, 0), 0);
}

void CMainDlg::TellSaveFailed() {
  platform::AfxMessageBox(Tr("設定を TAVEK.INI に保存できませんでした (ディスクの空き、ファイルの書き込み権を"
                             "確かめてください)。\nファイルは前のままです。今回の変更は保存されていません。"),
                          MB_OK | MB_ICONEXCLAMATION);
}

void CMainDlg::OnDestroy() { RemoveProp(ApplicationName()); }

bool CMainDlg::SaveSettings() {
  UpdateData(TRUE);
  RememberWindowRect();
  return settings::WriteSettings(m_settings);
}
