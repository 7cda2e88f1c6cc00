// Completions of the server lookups of a run: connect to the server found, or
// record that it was not found and go on without it.
#include "common/messages.h"
#include "common/run_state.h"
#include "net/net_conn.h"
#include "ui/main_dlg.h"

namespace {

const char kNotDefined[] = "IP adress is not defined.";
constexpr int kAddressList = 1036;

}  // namespace

// The address list is empty while an address refresh is pending (button 1018
// starts one): the address the run started with then stays, so that no page
// goes out with an empty address.
void CMainDlg::ReadControlsKeepingAddress() {
  const std::string address = m_strAddress;
  UpdateData(TRUE);
  if (GetDlgItem(kAddressList).GetCount() == 0) m_strAddress = address;
}

bool CMainDlg::ConnectToResolvedServer(const char* startLine) {
  ReadControlsKeepingAddress();
  const std::string address = g_ServerConn.GetAddressText(0);
  if (address == kNotDefined) return false;
  AppendLog(startLine);
  g_ServerConn.Connect(address, m_nServerPort);
  return true;
}

void CMainDlg::OnFtpHostResolved() {
  // A completion after the session was cancelled or timed out opens nothing:
  // the server connection may already serve the mail session.
  if (g_bFtpActive == 0) return;
  if (ConnectToResolvedServer("Starting FTP Connection.\r\n")) return;
  AppendLog("Warning!!! Can't find FTP sever.\r\nCheck FTP server address or DNS server!!\r\n");
  g_bFtpActive = 0;
  g_nResultFlags |= RESULT_FTP_NOT_FOUND;
  KillTimer(TIMER_TRANSFER_TIMEOUT);
  if (MailFollows()) {
    StartSmtpSession();
  } else {
    ShowRunResult();
  }
}

void CMainDlg::OnSmtpHostResolved() {
  if (g_bSmtpActive == 0) return;  // late, as above
  if (ConnectToResolvedServer("Starting SMTP Connection.\r\n")) return;
  AppendLog("Warning!!! Can't find SMTP sever.\r\nCheck SMTP server address or DNS server!!\r\n");
  g_bSmtpActive = 0;
  g_nResultFlags |= RESULT_SMTP_NOT_FOUND;
  ShowRunResult();
  KillTimer(TIMER_TRANSFER_TIMEOUT);
}
