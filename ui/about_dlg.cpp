#include "ui/about_dlg.h"

#include "res/version.h"
#include "notify/connections.h"
#include "platform/text.h"

CAboutDlg::CAboutDlg()
    : platform::Dialog(IDD),
      m_strLibVersion(SocketsDescription()),
      m_strVersion(platform::text::Sjis(kVersionLine)) {}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx) {
  platform::DDX_Text(dx, 1035, m_strLibVersion);
  platform::DDX_Text(dx, 1041, m_strVersion);
}
