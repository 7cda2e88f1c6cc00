// The main window (dialog template 102) and owner of the program's state: every
// setting as a control bound to a member, the action buttons, the result line
// and the log; its window procedure routes the program's own messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "notify/transfer_host.h"
#include "notify/transfer_run.h"
#include "platform/dialog.h"
#include "settings/main_settings.h"

extern int g_bCopyIpPending;  // copy the address once the address refresh has completed

class CMainDlg : public platform::Dialog, public MainSettings {
 public:
  enum { IDD = 102 };
  CMainDlg();
  ~CMainDlg() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Settings (saved at the endings).
  void SaveSettings();

  // The log and the status line. AppendLog adds the text to m_strLog and shows
  // it in the edit at once; while a server's reply is handled, the edit gets
  // it within kLogFlushMs instead, many lines in one go, so that the reply's
  // next command does not wait for the edit's layout and painting. The data
  // exchange shows the lines still waiting first (FlushLog).
  void AppendLog(std::string_view text);
  void FlushLog();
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

  // --- The transfer run and its sessions (notify/), reached through these
  // forwarders (ui/main_dlg_run.cpp) ---
  void RunTransfer();
  // A run started by hand: the controls read, the address refreshed, the run
  // of the kind begun (button 1018 starts kind 1).
  void StartRun(int kind);
  void CancelRun();
  void ShowRunResult();
  void FinishRun();
  void StartFtpSession();
  void FtpStep(const std::string& reply);
  void StartSmtpSession();
  void SmtpStep(const std::string& reply);
  TransferRun& Run() { return *m_run; }
  // A run asked for from the command line: while set, the listener hears the
  // log, the status words, button 1018's text and the result too, and a file
  // error goes to it instead of a message box. nullptr ends that.
  void SetRunListener(TransferHost* listener) { m_runListener = listener; }

 private:
  class RunHost;
  void CreateRun();
  std::unique_ptr<TransferHost> m_runHost;
  std::unique_ptr<TransferRun> m_run;
  TransferHost* m_runListener = nullptr;
  std::string m_strLogPending;  // in m_strLog, not yet in the edit
  int m_nReplyDepth = 0;        // WM_SOCKET_EVENTs being handled (nested loops may stack them)
  // The controls into the members; while an address refresh is pending the
  // address the run started with stays.
  void ReadControlsKeepingAddress();

 public:
  // --- end of transfer run ---

  // --- Dial-up control (ui/main_dlg_dialup*.cpp) ---
  void ToggleDialup();
  // Says in the log why the phonebook could not be read (once while the log holds it).
  void LogDialupFault();
  std::string m_strDialupFault;  // that line; empty when the phonebook was read

 private:
  // The dial of the chosen entry, once the phonebook has been read.
  void DialChosenEntry();
  unsigned m_nDialupPress = 0;  // ToggleDialup's calls: a dial's reading for an older one is dropped

 public:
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
  void OnAdvancedDialog();
  void OnPaintIconic();
  // The start's message when a stored password could not be read (CP932).
  std::string UnreadPasswordMessage() const;

  // Parts of the set-up.
  void OnPhonebookRead();  // the phonebook list and an entry already connected
  void FillPhonebookList();
  void ReadChosenEntry();  // m_strRasEntry from list 1045, as UpdateData reads it
  void FillRecipientList();
  void PlaceWindow();
  void HideToTray();
  // Stores the window's outer rectangle in g_rcMain when the window is mapped, not
  // minimised and not smaller than the compact layout; false when it keeps the old.
  bool RememberWindowRect();
  // True for a rectangle at least as large as the compact layout.
  static bool IsUsableWindowRect(const RECT& rc);

  int m_hIcon = 128;  // the application icon resource
  bool m_bNoTrayLogged = false;  // the log has said that the desktop has no notification area
};
