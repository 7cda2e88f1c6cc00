#include "notify/text/run_templates.h"

const std::string& HtmlListOfKind(const MainSettings& settings, int kind) {
  return kind == 2 ? settings.m_strEndHtml : settings.m_strStartHtml;
}

const std::string& MailTextOfKind(const MainSettings& settings, int kind) {
  return kind == 2 ? settings.m_strEndText : settings.m_strStartText;
}
