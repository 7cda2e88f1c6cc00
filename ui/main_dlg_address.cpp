// The main window's own-address list 1036: refresh, completion of the own-name
// lookup, the user's choice by position, and the copy to the clipboard.
#include <string>

#include "notify/address/no_address.h"
#include "notify/run/connections.h"
#include "platform/clipboard.h"
#include "platform/sockets.h"
#include "settings/globals.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"

int g_bCopyIpPending = 0;

void CMainDlg::RefreshAddressList() {
  char name[80] = {};
  platform::gethostname(name, sizeof name);
  GetDlgItem(IDC_ADDRESS_LIST).ResetContent();
  LookupOwnName(name);
}

void CMainDlg::OnLocalHostResolved() {
  platform::Control list = GetDlgItem(IDC_ADDRESS_LIST);
  const std::vector<std::string> addresses = OwnAddresses();
  const int count = static_cast<int>(addresses.size());
  for (int i = 0; i < count; ++i) list.InsertString(i, addresses[static_cast<std::size_t>(i)]);
  // Fewer addresses than ever seen: one placeholder marks the missing ones.
  if (count > m_settings.m_nMaxAdapterNo) {
    m_settings.m_nMaxAdapterNo = count - 1;
  } else {
    list.InsertString(count, kNoAddress);
  }
  list.SetCurSel(m_settings.m_nAdapterNo);
  const int chosen = list.GetCurSel();
  m_strTrayAddress = chosen < 0 ? std::string() : list.GetItemText(chosen);
  UpdateTrayTip();
  OnAddressListFilled(m_strTrayAddress);
  if (g_bCopyIpPending) {
    CopyAddressToClipboard();
    g_bCopyIpPending = 0;
  }
}

void CMainDlg::OnSelChangeAddress() { m_settings.m_nAdapterNo = GetDlgItem(IDC_ADDRESS_LIST).GetCurSel(); }

void CMainDlg::CopyAddressToClipboard() {
  UpdateData(TRUE);
  platform::SetClipboardText(m_settings.m_strAddress + "\r\n");
}

void CMainDlg::OnCopyAddress() {
  // The public address, when it is the published one, is found afresh and
  // copied when found; the list is refreshed all the same.
  if (m_settings.m_nAddressSource == 1) {
    RefreshAddressList();
    LookUpPublicAddress(true);
    return;
  }
  g_bCopyIpPending = 1;
  RefreshAddressList();
}
