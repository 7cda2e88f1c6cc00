#include "dialup/dialup.h"

#include "platform/text.h"

CDialup g_Dialup;

std::string CDialup::GetEntryName(int i) {
  return i == 0 ? platform::text::Sjis("ありません") : std::string();
}

std::string CDialup::GetConnectionName(int) {
  m_hConn = 0;
  return {};
}
