// The main window (dialog template 102): the settings it holds, each shown in a
// control bound to its member, the action buttons, the result line and the log;
// its window procedure routes the program's own messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "notify/address/public_address.h"
#include "notify/transfer_host.h"
#include "notify/run/transfer_run.h"
#include "platform/dialog.h"
#include "platform/text_window.h"
#include "settings/main_settings.h"

namespace schedule {
class AddressChangeWatch;
}
class HistoryRecorder;


extern int g_bCopyIpPending;  // copy the address once the address refresh has completed
extern int g_bRasConnected;   // the program's dial-up connection is up or being dialled

class CMainDlg : public platform::Dialog {
 public:
  enum { IDD = 102 };
  CMainDlg();
  ~CMainDlg() override;

  // The settings the window shows: loaded at its start, exchanged with the
  // controls by UpdateData, saved at the endings. A run takes a copy.
  MainSettings m_settings;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Settings (saved at the endings). False when TAVEK.INI could not be written.
  bool SaveSettings();
  // The desktop session's end: the popup's 終了 without asking anyone
  // anything (a save that fails is told on standard error only).
  void EndForSessionEnd();

  // The log and the status line. AppendLog adds the text to m_strLog and shows
  // it in the edit at once; while a server's reply is handled, the edit gets
  // it within kLogFlushMs instead, many lines in one go, so that the reply's
  // next command does not wait for the edit's layout and painting. The data
  // exchange shows the lines still waiting first (FlushLog). The same holds
  // while a server session is open, and for the status line: a word reaches
  // the window with the log's lines (its time taken when it was shown), so
  // that the window is painted once for many replies, not between a command
  // and its reply; whatever reads the status line flushes first.
  void AppendLog(std::string_view text);
  void FlushLog();
  void ShowStatus(std::string_view word);  // the word followed by GetTimeSuffix()
  void ClearStatus();
  static std::string GetTimeSuffix();
  bool ShowsLater() const;

  // Own address.
  void RefreshAddressList();
  void CopyAddressToClipboard();
  // The public address beside the address list (ui/main_dlg_public_address.cpp):
  // shown while it is the published one ("グローバル: ..."), empty otherwise.
  // LookUpPublicAddress starts finding it (the label says so meanwhile); with
  // copy set, the address found then goes to the clipboard.
  void ShowPublicAddress(const std::string& address);
  void LookUpPublicAddress(bool copy);
  PublicAddressLookup m_publicLookup;

  // Notification-area icon.
  void AddTrayIcon(int iconId);
  void DeleteTrayIcon();
  void ShowTrayResult(bool success);
  // The desktop's notification from the icon (when the window lives there).
  void ShowTrayMessage(const std::string& text);
  // The icon's tip: the program, the current address, the last result with its time.
  std::string TrayTipText() const;
  void UpdateTrayTip();

  std::string ExpandTemplate(std::string_view text);

  // --- The log window (ui/main_dlg_log_window.cpp) ---
  // The session's log: every line the log has shown since the program started,
  // each run's after a line with its start time, the oldest dropped beyond
  // kSessionLogLimit bytes. The ﾛｸﾞ button and the popup's ﾛｸﾞ show it in a
  // window of its own, resizable and not modal, that follows it while open.
  static constexpr std::size_t kSessionLogLimit = 1 << 20;
  void ShowLogWindow();
  const std::string& SessionLog() const { return m_strSessionLog; }
  platform::TextWindow* LogWindow() { return m_logWindow.get(); }
  // The reason of the last run's failure: its last log line that tells of a
  // failure (one with "!!", or a server's reply of class 4 or 5); empty when
  // there is none.
  static std::string FailureReason(const std::string& log);

 private:
  void SessionLogAppend(std::string_view text);
  void SessionLogRunStarted();
  void LogWindowFlush();
  std::string m_strSessionLog;
  std::string m_strLogWindowPending;  // in m_strSessionLog, not yet in the window
  std::unique_ptr<platform::TextWindow> m_logWindow;

 public:
  // --- end of the log window ---

  // --- The transfer run and its sessions (notify/), reached through these
  // forwarders (ui/main_dlg_run.cpp) ---
  void RunTransfer();
  // A run started by hand: the controls read, the address refreshed, the run
  // of the kind begun (button 1018 starts kind 1).
  void StartRun(int kind);
  void CancelRun();
  void ShowRunResult();
  void FinishRun();
  TransferRun& Run() { return *m_run; }
  // A run asked for from the command line: while set, the listener hears the
  // log, the status words, button 1018's text and the result too, and a file
  // error goes to it instead of a message box. nullptr ends that.
  // The listener hears what the window's run shows; set to nullptr, it hears
  // first what was kept for it.
  void SetRunListener(TransferHost* listener);

  // HISTORY.CSV: the runs, the update entries and the address changes
  // (notify/history/); its window (ui/history_dlg.cpp).
  HistoryRecorder& History() { return *m_history; }
  void OnHistoryDialog();

 private:
  class RunHost;
  void CreateRun();
  std::unique_ptr<TransferHost> m_runHost;
  std::unique_ptr<TransferRun> m_run;
  std::unique_ptr<HistoryRecorder> m_history;  // listens to m_run: goes before it
  TransferHost* m_runListener = nullptr;
  std::string m_strLogPending;  // in m_strLog, not yet in the edit
  std::optional<std::string> m_strStatusPending;  // not yet in the status line
  int m_nReplyDepth = 0;        // WM_SOCKET_EVENTs being handled (nested loops may stack them)
  void FlushRunListener();      // the lines kept for the listener during a reply
  void ArmLogFlush();           // TIMER_LOG_FLUSH, unless text waits already
  // The controls into the members; while an address refresh is pending the
  // address the run started with stays.
  void ReadControlsKeepingAddress();

 public:
  // --- end of transfer run ---

  // --- Dial-up control (ui/main_dlg_dialup*.cpp) ---
  void ToggleDialup();
  // Says in the log why the phonebook could not be read (once while the log holds it).
  void LogDialupFault();
  // The fault shown: "エラー" chosen in the list and the reason logged.
  void ShowDialupFault();
  std::string m_strDialupFault;  // that line; empty when the phonebook was read

 private:
  // The dial of the chosen entry, once the phonebook has been read.
  void DialChosenEntry();
  unsigned m_nDialupPress = 0;  // ToggleDialup's calls: a dial's reading for an older one is dropped

 public:
  // --- end of dial-up control ---

  // --- Publishing on an address change (ui/main_dlg_address_change.cpp) ---
  // Starts or stops the watch as "Change Check" says (the start, the advanced
  // dialog's OK).
  void ApplyChangeCheck();
  // The addresses may have changed (the kernel's announcement, a dial-up connect).
  void OnAddressesChanged();
  class AddressChange;
  std::shared_ptr<AddressChange> m_addressChange;
  // The watch itself (tests shorten its settle time).
  schedule::AddressChangeWatch& ChangeWatch();

 private:
  // The list's chosen entry after a refresh, for the watch's reading.
  void OnAddressListFilled(const std::string& chosen);
  void OnChangeRunEnded(int kind, bool success);

 public:
  // --- end of address change ---

  // --- Minute scheduler (ui/main_dlg_schedule*.cpp) ---
  void OnMinuteTick();
  // Which clock minutes the ticks have handled (schedule/minute_rule.h).
  class MinuteRuleHolder;
  std::shared_ptr<MinuteRuleHolder> m_minuteRule;
  // --- end of minute scheduler ---
  bool m_bSessionEnding = false;  // the desktop session ends the program

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(platform::DataExchange& dx) override;

  // The routing and its handlers.
  void OnTimer(UINT id);
  void OnMenuExit();
  // A save at an ending that failed, told the user before the program ends.
  void TellSaveFailed();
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
  // Button 1018 enabled when something is set up to send (FTP, mail or URL
  // updates), unless a run is in progress.
  void UpdateTransferButton();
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
  // The file picker beside a template field: starts in the settings directory
  // (or the folder the field names) and writes the chosen file into the field,
  // relative to the settings directory when it lies inside it.
  void OnBrowseTemplate(int editId);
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
  // Stores the window's outer rectangle in m_rcMain when the window is mapped, not
  // minimised and not smaller than the compact layout; false when it keeps the old.
  bool RememberWindowRect();
  // True for a rectangle at least as large as the compact layout.
  static bool IsUsableWindowRect(const RECT& rc);

  int m_hIcon = 128;  // the application icon resource
  std::string m_strTrayAddress;  // the list's chosen entry after the last refresh, for the tip
  std::string m_strTrayResult;   // the last run's result word with its time, for the tip
  std::string m_strTrayReason;   // why the last run failed (its log's last failure line), for the tip
  bool m_bNoTrayLogged = false;  // the log has said that the desktop has no notification area
};
