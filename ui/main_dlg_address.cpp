// The main window's own-address list 1036: refresh, completion of the own-name
// lookup, the user's choice by position, and the copy to the clipboard.
#include <string>

#include "net/net_conn.h"
#include "platform/clipboard.h"
#include "platform/sockets.h"
#include "settings/globals.h"
#include "ui/main_dlg.h"

namespace {

constexpr int kAddressList = 1036;
const char kPlaceholder[] = "0.0.0.0";

}  // namespace

void CMainDlg::RefreshAddressList() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  GetDlgItem(kAddressList).ResetContent();
  g_hLookupLocal = g_HostConn.Lookup(name);
}

void CMainDlg::OnLocalHostResolved() {
  platform::Control list = GetDlgItem(kAddressList);
  int count = 0;
  for (;; ++count) {
    const std::string address = g_HostConn.GetAddressText(count);
    if (address == kAddressNotDefined) break;
    list.InsertString(count, address);
  }
  // Fewer addresses than ever seen: one placeholder marks the missing ones.
  if (count > g_nMaxAdapterNo) {
    g_nMaxAdapterNo = count - 1;
  } else {
    list.InsertString(count, kPlaceholder);
  }
  list.SetCurSel(g_nAdapterNo);
  if (g_bCopyIpPending) {
    CopyAddressToClipboard();
    g_bCopyIpPending = 0;
  }
}

void CMainDlg::OnSelChangeAddress() { g_nAdapterNo = GetDlgItem(kAddressList).GetCurSel(); }

void CMainDlg::CopyAddressToClipboard() {
  UpdateData(TRUE);
  platform::SetClipboardText(m_strAddress + "\r\n");
}

void CMainDlg::OnCopyAddress() {
  g_bCopyIpPending = 1;
  RefreshAddressList();
}
