#include "ui/about_dlg.h"

#include "notify/run/connections.h"
#include "platform/text.h"
#include "res/version.h"
#include "ui/control_ids.h"

CAboutDlg::CAboutDlg()
    : platform::Dialog(IDD),
      m_strLibVersion(SocketsDescription()),
      m_strVersion(platform::text::Sjis(kVersionLine)) {}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx) {
  platform::DDX_Text(dx, IDC_VER_LIBRARY, m_strLibVersion);
  platform::DDX_Text(dx, IDC_VER_VERSION, m_strVersion);
}
