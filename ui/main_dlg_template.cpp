// Template expansion with the main window's current values.
#include <ctime>

#include "common/version.h"
#include "net/wsa_data.h"
#include "notify/template_expand.h"
#include "platform/sockets.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "ui/main_dlg.h"

std::string CMainDlg::ExpandTemplate(std::string_view text) {
  TemplateValues values;
  char host[80] = {};
  platform::gethostname(host, sizeof host);
  values.hostName = host;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &values.time);
  values.osVer = platform::GetSystemVersionText();
  values.memory = MemoryText(platform::GetTotalMemoryBytes());
  values.tavekVer = platform::text::Sjis(kVersionLine);
  values.socksVer = g_WsaData.szDescription;
  values.address = m_strAddress;
  return ExpandKeywords(text, values);
}
