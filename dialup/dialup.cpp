#include "dialup/dialup.h"

#include <utility>
#include <vector>

#include "platform/register_message.h"
#include "platform/remote_access.h"
#include "platform/text.h"
#include "platform/translate.h"

using platform::text::Tr;

CDialup g_Dialup;


void CDialup::ReadPhonebook(platform::Window* window, std::function<void()> done) {
  platform::RasReadPhonebook(window, std::move(done));
}

namespace {

// Used when no number can be registered.
constexpr unsigned int kFallbackDialEventMsg = 0xCCCD;

}  // namespace

std::string CDialup::GetEntryName(int i) {
  std::vector<std::string> names;
  m_nLastError = platform::RasEnumEntries(names);
  if (m_nLastError != 0) return Tr("エラー");
  if (names.empty()) return Tr("ありません");
  if (i < 0 || static_cast<std::size_t>(i) >= names.size()) return {};
  return names[static_cast<std::size_t>(i)];
}

std::string CDialup::GetConnectionName(int i) {
  std::vector<platform::RasConnection> connections;
  if (platform::RasEnumConnections(connections) != 0) return {};
  if (i < 0 || static_cast<std::size_t>(i) >= connections.size()) return {};
  const platform::RasConnection& c = connections[static_cast<std::size_t>(i)];
  m_hConn = c.handle;
  return c.entryName;
}

// NetworkManager activates a profile with the secrets it stores for it (or asks
// the desktop's secret agent), so there are no dial parameters to fetch first.
int CDialup::Dial(const std::string& entryName, platform::Window* window) {
  m_nDialEventMsg = platform::RegisterWindowMessage("RasDialEvent");
  if (m_nDialEventMsg == 0) m_nDialEventMsg = kFallbackDialEventMsg;
  m_hConn = 0;
  m_nLastError = platform::RasDial(entryName, window, m_nDialEventMsg, m_hConn);
  if (m_nLastError == 0) return 1;
  platform::RasHangUp(m_hConn);  // a handle the service may have handed out
  m_hConn = 0;
  return 0;
}

void CDialup::HangUp() {
  platform::RasHangUp(m_hConn);
  m_hConn = 0;
}

void CDialup::EndReports() { platform::RasEndReports(m_hConn); }

bool FindActiveConnection(CDialup& dialup, const std::string& entryName) {
  for (int i = 0;; ++i) {
    const std::string name = dialup.GetConnectionName(i);
    if (name.empty()) return false;
    if (name == entryName) return true;
  }
}
