// The advanced settings' published-address group (公開するアドレス).
#include <algorithm>

#include "notify/address/echo_setting.h"
#include "notify/address/public_address.h"
#include "notify/text/server_address.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/advanced_dlg.h"
#include "ui/control_ids.h"

using namespace platform;
using platform::text::Tr;

namespace {

// The items of list 1090, in the order of the "Address Source" values.
constexpr const char* kSourceTexts[] = {"アダプタのアドレス", "グローバルアドレス (ルータの外側)"};

bool Contains(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// host, or host:port with a port from 1 to 65535; no blanks.
bool IsServerSetting(const std::string& s) {
  if (s.empty() || s.find_first_of(" \t") != std::string::npos) return false;
  const ServerAddress a = SplitServerAddress(s, 3478);
  return !a.host.empty() && a.host.find(':') == std::string::npos;
}

}  // namespace

void CAdvancedDlg::InitAddressGroup() {
  Control source = GetDlgItem(IDC_ADV_ADDRESS_SOURCE);
  for (const char* text : kSourceTexts) source.AddString(Tr(text));
}

void CAdvancedDlg::ExchangeAddressGroup(DataExchange& dx) {
  DDX_Text(dx, IDC_ADV_ADDRESS_METHODS, m_strPublicMethods);
  DDX_Text(dx, IDC_ADV_STUN_SERVER, m_strStunServer);
  DDX_Text(dx, IDC_ADV_ECHO_URL, m_strEchoUrl);
  DDX_Check(dx, IDC_ADV_IPV6_TEMPORARY, m_bIpv6Temporary);
}

// The methods and their servers only count with the public address chosen.
void CAdvancedDlg::OnAddressSourceChange() {
  const bool publicAddress = GetDlgItem(IDC_ADV_ADDRESS_SOURCE).GetCurSel() == 1;
  for (int id : {IDC_ADV_ADDRESS_METHODS, IDC_ADV_STUN_SERVER, IDC_ADV_ECHO_URL}) GetDlgItem(id).Enable(publicAddress);
}

bool CAdvancedDlg::CheckAddressGroup() {
  const auto refuse = [this](const char* message, int id) { return Refuse(Tr(message), id); };
  const AddressMethods methods = ParseAddressMethods(m_strPublicMethods);
  if (!methods.unknown.empty()) {
    return refuse("取得方法には upnp、natpmp、stun、http を「;」で区切って入力してください。", IDC_ADV_ADDRESS_METHODS);
  }
  if (!m_strStunServer.empty() && !IsServerSetting(m_strStunServer)) {
    return refuse("STUNサーバは「ホスト名:ポート番号」の形で入力してください。", IDC_ADV_STUN_SERVER);
  }
  EchoSettingError echoError = EchoSettingError::None;
  if (!m_strEchoUrl.empty() && !ParseEchoSetting(m_strEchoUrl, &echoError)) {
    if (echoError == EchoSettingError::BadPin) {
      return refuse("pin= の後には SHA-256 のフィンガープリント（16 進数 64 桁）を入力してください。", IDC_ADV_ECHO_URL);
    }
    if (echoError == EchoSettingError::PinNeedsHttps) {
      return refuse("pin= は https:// のURLにだけ使えます。", IDC_ADV_ECHO_URL);
    }
    return refuse("アドレス通知URLは http:// または https:// で始まるURLを入力してください。", IDC_ADV_ECHO_URL);
  }
  if (m_nAddressSource != 1) return true;
  if (methods.methods.empty()) {
    return refuse("グローバルアドレスを使うときは、取得方法を1つ以上入力してください。", IDC_ADV_ADDRESS_METHODS);
  }
  if (Contains(methods.methods, kMethodStun) && m_strStunServer.empty()) {
    return refuse("取得方法に stun を使うときは、STUNサーバを入力してください。", IDC_ADV_STUN_SERVER);
  }
  if (Contains(methods.methods, kMethodHttp) && m_strEchoUrl.empty()) {
    return refuse("取得方法に http を使うときは、アドレス通知URLを入力してください。", IDC_ADV_ECHO_URL);
  }
  return true;
}

void CAdvancedDlg::ApplyAddressGroup(MainSettings& s) const {
  s.m_nAddressSource = m_nAddressSource;
  s.m_strPublicMethods = m_strPublicMethods;
  s.m_strStunServer = m_strStunServer;
  s.m_strEchoUrl = m_strEchoUrl;
  s.m_bIpv6Temporary = m_bIpv6Temporary;
}
