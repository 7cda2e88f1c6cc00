// The main window (dialog template 102) and owner of the program's state: every
// setting as a control bound to a member, the action buttons, the result line
// and the log; its window procedure routes the program's own messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "settings/main_settings.h"

class CMainDlg : public platform::Dialog, public MainSettings {
 public:
  enum { IDD = 102 };
  CMainDlg();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Settings (saved at the endings).
  void SaveSettings();

  // The log and the status line.
  void AppendLog(std::string_view text);
  void ShowStatus(std::string_view word);  // the word followed by GetTimeSuffix()
  void ClearStatus();
  static std::string GetTimeSuffix();

  // Own address.
  void RefreshAddressList();
  void CopyAddressToClipboard();

  // Notification-area icon.
  void AddTrayIcon(int iconId);
  void DeleteTrayIcon();
  void ShowTrayResult(bool success);

  std::string ExpandTemplate(std::string_view text);

  // --- Transfer run and its FTP and mail sessions (ui/main_dlg_transfer*.cpp) ---
  void RunTransfer();
  void CancelRun();
  void ShowRunResult();
  void FinishRun();
  // The FTP session (ui/main_dlg_ftp*.cpp).
  void StartFtpSession();
  void FtpStep(const std::string& reply, int step);
  // The mail session (ui/main_dlg_smtp*.cpp).
  void StartSmtpSession();
  void SmtpStep(const std::string& reply, int step);
  // Hands every complete reply gathered in g_strReply to the running session.
  void HandOverReplies();
  // The port of the running session's server: the one its setting names
  // ("host:port"), else 21 for FTP and 25 for mail.
  int m_nServerPort = 0;

 private:
  // The start shared by both sessions: the server setting's port, then its lookup
  // (handle) or, for a dotted address, the connection at once.
  void OpenServerSession(const std::string& setting, int defaultPort, std::uint32_t& handle,
                         const char* startLine);
  // A lookup's completion: connects to the address found; false when none was.
  bool ConnectToResolvedServer(const char* startLine);
  void EndFtpSession();
  void FailFtpSession();
  void SendFtpFile(int k);
  void UploadFtpFile(int step);
  void EndSmtpSession();
  void FailSmtpSession();
  void SendSmtpRecipient();
  void SendSmtpMail();
  void PlayResultSound(const char* key);
  void NoFileEnding();
  bool MailFollows() const;
  void ReadControlsKeepingAddress();

 public:
  // --- end of transfer run ---

  // --- Dial-up control (ui/main_dlg_dialup*.cpp) ---
  void ToggleDialup();
  // Says in the log why the phonebook could not be read (once while the log holds it).
  void LogDialupFault();
  std::string m_strDialupFault;  // that line; empty when the phonebook was read
  // --- end of dial-up control ---

  // --- Minute scheduler (ui/main_dlg_schedule*.cpp) ---
  void OnMinuteTick();
  // Which clock minutes the ticks have handled (schedule/minute_rule.h).
  class MinuteRuleHolder;
  std::shared_ptr<MinuteRuleHolder> m_minuteRule;
  // --- end of minute scheduler ---

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(platform::DataExchange& dx) override;

  // The routing and its handlers.
  void OnTimer(UINT id);
  void OnMenuExit();
  void OnDestroy();
  void OnTrayNotify(LPARAM mouseMessage);
  void OnStartHidden();
  void OnLocalHostResolved();
  void OnFtpHostResolved();
  void OnSmtpHostResolved();
  void OnSocketEvent();
  void OnDialEvent(WPARAM state, LPARAM error);
  void OnTrayResultTimer();
  void ShowPopupMenu();

  // Control handlers.
  void OnAddRecipient();
  void OnDeleteRecipient();
  void OnReadControls();
  void OnTasktrayCheck();
  void OnTransferButton();
  void OnMailCheck();
  void OnFtpCheck();
  void OnTimerCheck();
  void OnSelChangeAddress();
  void OnSettingsToggle();
  void OnCopyAddress();
  void OnSelChangeDialup();
  void OnHelp();
  void OnSoundDialog();
  void OnVersionDialog();
  void OnAppListDialog();
  void OnPaintIconic();

  // Parts of the set-up.
  void FillPhonebookList();
  void FillRecipientList();
  void PlaceWindow();
  void HideToTray();

  int m_hIcon = 128;  // the application icon resource
  bool m_bNoTrayLogged = false;  // the log has said that the desktop has no notification area
};
