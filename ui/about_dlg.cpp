#include "ui/about_dlg.h"

#include "res/version.h"
#include "net/wsa_data.h"
#include "platform/text.h"

CAboutDlg::CAboutDlg()
    : platform::Dialog(IDD),
      m_strLibVersion(g_WsaData.szDescription),
      m_strVersion(platform::text::Sjis(kVersionLine)) {}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx) {
  platform::DDX_Text(dx, 1035, m_strLibVersion);
  platform::DDX_Text(dx, 1041, m_strVersion);
}
