// The advanced settings' FTP group (FTP転送): passive mode, the security of the
// FTP connections ("FTP Security") and a pinned certificate fingerprint.
#include "platform/text.h"
#include "platform/translate.h"
#include "platform/tls.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"
#include "ui/ddx_index.h"

using namespace platform;
using platform::text::Tr;

namespace {

// The items of list 1081, in the order of the "FTP Security" values.
constexpr const char* kFtpSecurityTexts[] = {"なし", "FTPS (AUTH TLS)", "FTPS (暗黙のTLS)"};

}  // namespace

void CAdvancedDlg::InitFtpGroup() {
  Control security = GetDlgItem(IDC_ADV_FTP_SECURITY);
  for (const char* text : kFtpSecurityTexts) security.AddString(Tr(text));
}

void CAdvancedDlg::ExchangeFtpGroup(DataExchange& dx) {
  DDX_Check(dx, IDC_ADV_FTP_PASSIVE, m_bFtpPassive);
  DDX_CBIndex(dx, IDC_ADV_FTP_SECURITY, m_nFtpSecurity);
  DDX_Text(dx, IDC_ADV_FTP_CERTIFICATE, m_strFtpCertificate);
}

bool CAdvancedDlg::CheckFtpGroup() {
  if (m_strFtpCertificate.empty() || platform::IsSha256Pin(m_strFtpCertificate)) return true;
  return Refuse(Tr("FTPの証明書のフィンガープリントは、SHA-256 の 16 進数 64 桁で入力してください"
                   "（2 桁ごとのコロン区切りも使えます）。"),
                IDC_ADV_FTP_CERTIFICATE);
}

void CAdvancedDlg::ApplyFtpGroup(MainSettings& s) const {
  s.m_bFtpPassive = m_bFtpPassive;
  s.m_nFtpSecurity = m_nFtpSecurity;
  s.m_strFtpCertificate = m_strFtpCertificate;
}
