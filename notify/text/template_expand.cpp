#include "notify/text/template_expand.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "net/wsa_data.h"
#include "notify/text/replace_keyword.h"
#include "platform/sockets.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "res/version.h"

using platform::text::Sjis;

namespace {

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

std::vector<KeywordValue> KeywordValues(const TemplateValues& values) {
  const std::tm& t = values.time;
  const std::string year = std::to_string(t.tm_year + 1900);
  const std::string month = TwoDigits(t.tm_mon + 1);
  const std::string day = TwoDigits(t.tm_mday);
  const std::string hour = TwoDigits(t.tm_hour);
  const std::string minute = TwoDigits(t.tm_min);
  const std::string second = TwoDigits(t.tm_sec);
  const std::string timeA = year + "/" + month + "/" + day + " " + hour + ":" + minute;
  const std::string timeB = year + Sjis("年") + month + Sjis("月") + day + Sjis("日 ") + hour + Sjis("時") + minute +
                            Sjis("分");
  return {
      {"TAVEK%", values.address},    {"SOCKS_VER%", values.socksVer}, {"IPADDRESS%", values.address},
      {"HOSTNAME%", values.hostName}, {"TAVEK_VER%", values.tavekVer}, {"OS_VER%", values.osVer},
      {"TIME_A%", timeA},             {"TIME_B%", timeB},             {"YEAR%", year},
      {"MONTH%", month},              {"DAY%", day},                  {"HOUR%", hour},
      {"MINUTE%", minute},            {"SECOND%", second},            {"MEMORY%", values.memory},
      {"IPV6ADDRESS%", values.ipv6Address},
  };
}

std::string ExpandKeywords(std::string_view text, const TemplateValues& values) {
  std::string out(text);
  for (const KeywordValue& pass : KeywordValues(values)) out = ReplaceKeyword(out, pass.value, pass.keyword);
  return out;
}

TemplateValues CurrentTemplateValues(const std::string& address, const std::string& ipv6Address) {
  TemplateValues values;
  char host[80] = {};
  platform::gethostname(host, sizeof host);
  values.hostName = host;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &values.time);
  values.osVer = platform::GetSystemVersionText();
  values.memory = MemoryText(platform::GetTotalMemoryBytes());
  values.tavekVer = Sjis(kVersionLine);
  values.socksVer = g_WsaData.szDescription;
  values.address = address;
  values.ipv6Address = ipv6Address;
  return values;
}

std::string ExpandTemplate(std::string_view text, const std::string& address, const std::string& ipv6Address) {
  return ExpandKeywords(text, CurrentTemplateValues(address, ipv6Address));
}
