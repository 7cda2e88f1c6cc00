// The main window's public address: the label beside the address list and the
// lookups that fill it (at start, after the advanced settings, for the copy
// command; a run reports the address it found too).
#include "platform/clipboard.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"

using platform::text::Tr;

void CMainDlg::ShowPublicAddress(const std::string& address) {
  if (m_settings.m_nAddressSource != 1) return GetDlgItem(IDC_PUBLIC_ADDRESS).SetText("");
  GetDlgItem(IDC_PUBLIC_ADDRESS).SetText(Tr("グローバル: ") + (address.empty() ? Tr("不明") : address));
}

void CMainDlg::LookUpPublicAddress(bool copy) {
  GetDlgItem(IDC_PUBLIC_ADDRESS).SetText(Tr("グローバル: 取得中..."));
  m_publicLookup.Start(m_settings, [this, copy](const PublicAddressResult& result) {
    ShowPublicAddress(result.address);
    // As the copy of an empty selection: CR LF alone when nothing was found.
    if (copy) platform::SetClipboardText(result.address + "\r\n");
  });
}
