#include "ui/main_dlg.h"

#include "dialup/dialup.h"
#include "notify/connections.h"
#include "platform/app_name.h"
#include "platform/message_box.h"
#include "platform/remote_access.h"
#include "platform/sockets.h"
#include "platform/text.h"
#include "settings/globals.h"
#include "settings/settings_io.h"
#include "ui/window_messages.h"

using namespace platform;
using platform::text::Sjis;

namespace {

// Posted by the start sequence when the stored password could not be read, so the
// message box comes once the window is up.
constexpr UINT WM_PASSWORD_UNREAD = 0x524;

}  // namespace

CMainDlg::CMainDlg() : Dialog(IDD) {
  CreateRun();
  StartSockets();  // the sockets service first
  settings::LoadSettings(*this);

  SetMessageMap({
      OnMessage(WM_SYSCOMMAND, [this](WPARAM w, LPARAM l) { return DefWindowProc(WM_SYSCOMMAND, w, l); }),
      OnMessage(WM_PAINT, [this](WPARAM, LPARAM) -> LRESULT {
        OnPaintIconic();
        return 0;
      }),
      OnMessage(WM_QUERYDRAGICON, [this](WPARAM, LPARAM) -> LRESULT { return m_hIcon; }),
      OnCommand(1005, [this] { OnAddRecipient(); }),
      OnCommandCode(1006, EN_CHANGE, [this] { OnReadControls(); }),
      OnCommand(1016, [this] { OnTasktrayCheck(); }),
      OnCommand(1018, [this] { OnTransferButton(); }),
      OnCommand(1001, [this] { OnMailCheck(); }),
      OnCommand(1000, [this] { OnFtpCheck(); }),
      OnCommand(1013, [this] { OnTimerCheck(); }),
      OnMessage(WM_TIMER, [this](WPARAM id, LPARAM) -> LRESULT {
        OnTimer(static_cast<UINT>(id));
        return 0;
      }),
      OnCommand(1025, [this] { OnDeleteRecipient(); }),
      OnCommand(1041, [this] { OnVersionDialog(); }),
      OnCommandCode(1036, CBN_SELCHANGE, [this] { OnSelChangeAddress(); }),
      OnCommand(1040, [this] { OnSettingsToggle(); }),
      OnCommand(1042, [this] { OnCopyAddress(); }),
      OnCommandCode(1045, CBN_SELCHANGE, [this] { OnSelChangeDialup(); }),
      OnCommand(1037, [this] { ToggleDialup(); }),
      OnCommand(1046, [this] { OnReadControls(); }),
      OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> LRESULT {
        OnDestroy();
        return 0;
      }),
      OnCommand(1043, [this] { OnHelp(); }),
      OnCommand(1052, [this] { OnSoundDialog(); }),
      OnCommand(32651, [] {}),  // the framework's help command; nothing sends it
      OnCommand(1053, [this] { OnAppListDialog(); }),
      OnMessage(WM_PASSWORD_UNREAD, [this](WPARAM, LPARAM) -> LRESULT {
        AfxMessageBox(Sjis("保存されている FTP パスワードを読めません。\n") + m_strPasswordProblem +
                          Sjis("\n\n保存されているパスワードは、新しいパスワードを入力するまでそのまま残します。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
      }),
  });
}

void CMainDlg::DoDataExchange(DataExchange& dx) {
  DDX_Check(dx, 1000, m_bFtp);
  DDX_Check(dx, 1001, m_bMail);
  DDX_Text(dx, 1008, m_strFtpAccount);
  DDX_Text(dx, 1006, m_strRecipient);
  DDX_Text(dx, 1009, m_strFtpPassword);
  DDX_Text(dx, 1007, m_strFtpServer);
  DDX_LBString(dx, 1003, m_strRecipientSel);
  DDX_Check(dx, 1016, m_bTasktray);
  DDX_Check(dx, 1013, m_bTimer);
  DDX_Text(dx, 1019, m_strStartHour);
  DDX_Text(dx, 1010, m_strStartHtml);
  DDX_Text(dx, 1020, m_strStartMinute);
  DDX_Text(dx, 1015, m_strFtpDir);
  DDX_Text(dx, 1017, m_strStartText);
  DDX_Text(dx, 1021, m_strLog);
  DDX_Text(dx, 1022, m_strSmtpServer);
  DDX_Text(dx, 1014, m_strEndHtml);
  DDX_Text(dx, 1024, m_strEndMinute);
  DDX_Text(dx, 1026, m_strEndText);
  DDX_Text(dx, 1023, m_strEndHour);
  DDX_CBString(dx, 1036, m_strAddress);
  DDX_CBString(dx, 1045, m_strRasEntry);
  DDX_Check(dx, 1046, m_bRasTimer);
}

bool CMainDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetProp(ApplicationName(), 1);
  SetIcon(m_hIcon);
  SetConnectionOwner(this);
  SetTimer(TIMER_MINUTE, kMinuteTickMs);

  char hostName[80] = {};
  platform::gethostname(hostName, sizeof hostName);
  LookupOwnName(hostName);

  // The window does not wait for nmcli: the phonebook list follows when the
  // reading arrives.
  CDialup::ReadPhonebook(this, [this] { OnPhonebookRead(); });
  FillRecipientList();
  UpdateData(TRUE);

  OnMailCheck();
  OnFtpCheck();
  OnTimerCheck();
  OnTasktrayCheck();
  PlaceWindow();
  if (!m_strPasswordProblem.empty()) PostMessage(WM_PASSWORD_UNREAD, 0, 0);
  return true;
}

void CMainDlg::OnPhonebookRead() {
  FillPhonebookList();
  ReadChosenEntry();
  // A connection to the chosen entry that is already up is the program's own.
  CDialup dialup;
  if (FindActiveConnection(dialup, m_strRasEntry)) {
    g_bRasConnected = 1;
    GetDlgItem(1037).SetText(Sjis("RAS切断"));
    RefreshAddressList();
  }
}

void CMainDlg::FillPhonebookList() {
  Control list = GetDlgItem(1045);
  for (int i = 0;; ++i) {
    const std::string name = g_Dialup.GetEntryName(i);
    if (name.empty()) break;
    list.InsertString(i, name);
    if (name == Sjis("エラー")) {
      m_strDialupFault = "Dial-up entries cannot be read: " + platform::RasGetErrorString(g_Dialup.m_nLastError) + ".\r\n";
      LogDialupFault();
    }
    if (name == Sjis("ありません") || name == Sjis("エラー")) break;
  }
  list.SetCurSel(g_nDialupAdapterNo < list.GetCount() ? g_nDialupAdapterNo : -1);
}

void CMainDlg::ReadChosenEntry() {
  Control list = GetDlgItem(1045);
  const int sel = list.GetCurSel();
  m_strRasEntry = sel < 0 ? std::string() : list.GetItemText(sel);
}

// Says why the phonebook list holds "エラー", unless the log says so already.
void CMainDlg::LogDialupFault() {
  if (!m_strDialupFault.empty() && m_strLog.find(m_strDialupFault) == std::string::npos) AppendLog(m_strDialupFault);
}

void CMainDlg::OnSelChangeDialup() { g_nDialupAdapterNo = GetDlgItem(1045).GetCurSel(); }

// Enter does nothing: the window stays open.
void CMainDlg::OnOK() {}

void CMainDlg::OnCancel() {
  if (m_bTasktray == 1) {
    HideToTray();
    return;
  }
  SaveSettings();
  StopSockets();
  EndDialog(IDCANCEL);
}

void CMainDlg::OnMenuExit() {
  if (m_bTasktray == 1) DeleteTrayIcon();
  SaveSettings();
  StopSockets();
  // The framework's OK: the controls into the members once more, then the end.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CMainDlg::OnDestroy() { RemoveProp(ApplicationName()); }

void CMainDlg::SaveSettings() {
  UpdateData(TRUE);
  RememberWindowRect();
  settings::WriteSettings(*this);
}
