// The main window's side of the transfer run: button 1018, the window as the
// run's host, and the forwarders that keep the run's operations reachable
// under their names.
#include "notify/text/template_expand.h"
#include "notify/transfer_host.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/window_messages.h"

using platform::text::Sjis;

class CMainDlg::RunHost : public TransferHost {
 public:
  explicit RunHost(CMainDlg& dlg) : dlg_(dlg) {}

  // The listener hears the lines logged while a reply is handled once the
  // reply's next command has gone out; every other call to it comes after them.
  void AppendLog(std::string_view text) override {
    dlg_.AppendLog(text);
    if (dlg_.m_runListener == nullptr) return;
    if (dlg_.m_nReplyDepth > 0) {
      listenerLog_ += text;
      return;
    }
    Listener()->AppendLog(text);
  }
  // The listener, with the lines kept for it handed over.
  TransferHost* Listener() {
    TransferHost* listener = dlg_.m_runListener;
    if (listener != nullptr && !listenerLog_.empty()) {
      std::string lines;
      lines.swap(listenerLog_);
      listener->AppendLog(lines);
    }
    return listener;
  }
  void ClearLog() override {
    dlg_.m_strLogPending.clear();
    dlg_.FlushLog();  // a status word that waits goes on to the status line
    dlg_.m_settings.m_strLog.clear();
    dlg_.GetDlgItem(IDC_LOG).SetText(dlg_.m_settings.m_strLog);
    dlg_.SessionLogRunStarted();
  }
  void ShowStatus(std::string_view word) override {
    dlg_.ShowStatus(word);
    if (TransferHost* listener = Listener()) listener->ShowStatus(word);
  }
  void SetTransferButtonText(std::string_view text) override {
    dlg_.GetDlgItem(IDC_TRANSFER).SetText(text);
    if (TransferHost* listener = Listener()) listener->SetTransferButtonText(text);
  }
  void ShowTrayResult(bool success) override {
    dlg_.ShowTrayResult(success);
    if (TransferHost* listener = Listener()) listener->ShowTrayResult(success);
  }
  void PlayResultSound(const std::string& file) override {
    if (file.empty()) {
      platform::Beep(1000, 500);
    } else {
      platform::PlaySoundAsync(file);
    }
  }
  void ShowFileError(const std::string& text) override {
    // Whoever asked from the command line reads it there; no box waits unseen.
    if (TransferHost* listener = Listener()) return listener->ShowFileError(text);
    platform::AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  void SetTimeoutTimer(unsigned milliseconds) override { dlg_.SetTimer(TIMER_TRANSFER_TIMEOUT, milliseconds); }
  void KillTimeoutTimer() override { dlg_.KillTimer(TIMER_TRANSFER_TIMEOUT); }
  bool ReadControls(MainSettings& settings) override {
    dlg_.ReadControlsKeepingAddress();
    settings = dlg_.m_settings;
    return true;
  }
  void HangUpDialup() override {
    if (g_bRasConnected == 1) dlg_.ToggleDialup();
  }
  void SaveSettings() override { dlg_.SaveSettings(); }
  void ShowPublicAddress(const std::string& address) override {
    dlg_.ShowPublicAddress(address);
    if (TransferHost* listener = Listener()) listener->ShowPublicAddress(address);
  }
  void RunBegan(int kind) override {
    if (TransferHost* listener = Listener()) listener->RunBegan(kind);
  }
  void RunEnded(int kind, int flags) override {
    if (TransferHost* listener = Listener()) listener->RunEnded(kind, flags);
  }
  // The lines logged while a reply is handled reach the listener after it.
  void HandlingReplies(bool handling) override {
    if (handling) {
      ++dlg_.m_nReplyDepth;
    } else if (--dlg_.m_nReplyDepth == 0) {
      dlg_.FlushRunListener();
    }
  }

 private:
  CMainDlg& dlg_;
  std::string listenerLog_;
};

CMainDlg::~CMainDlg() = default;

void CMainDlg::SetRunListener(TransferHost* listener) {
  FlushRunListener();
  m_runListener = listener;
}

void CMainDlg::FlushRunListener() {
  if (m_runHost) static_cast<RunHost&>(*m_runHost).Listener();
}

void CMainDlg::CreateRun() {
  m_runHost = std::make_unique<RunHost>(*this);
  m_run = std::make_unique<TransferRun>(*m_runHost);
}

void CMainDlg::OnTransferButton() {
  if (m_run->TransferBusy()) {
    // A start that waits for its dial waits no more: the connection, once up,
    // starts nothing.
    if (m_run->WaitsForDial()) GetDlgItem(IDC_TRANSFER).Enable(true);
    CancelRun();
    return;
  }
  StartRun(1);
}

void CMainDlg::StartRun(int kind) {
  UpdateData(TRUE);
  RefreshAddressList();
  m_run->BeginRun(kind);
  RunTransfer();
}

// The address list is empty while an address refresh is pending (button 1018
// starts one): the address the run started with then stays, so that no page
// goes out with an empty address.
void CMainDlg::ReadControlsKeepingAddress() {
  const std::string address = m_settings.m_strAddress;
  UpdateData(TRUE);
  if (GetDlgItem(IDC_ADDRESS_LIST).GetCount() == 0) m_settings.m_strAddress = address;
}

void CMainDlg::RunTransfer() { m_run->RunTransfer(m_settings); }
void CMainDlg::CancelRun() { m_run->CancelRun(); }
void CMainDlg::ShowRunResult() { m_run->ShowRunResult(); }
void CMainDlg::FinishRun() { m_run->FinishRun(); }
std::string CMainDlg::ExpandTemplate(std::string_view text) {
  return ::ExpandTemplate(text, m_run->PublishedAddress(m_settings), TransferRun::PublishedIpv6Address(m_settings));
}
