// The template pair of a run's kind: the start files for a start notification
// and a manual transfer (kind 1), the end files for an end notification (kind 2).
#pragma once

#include <cstddef>
#include <string>

#include "settings/main_settings.h"

// The most bytes of a template or mail text that a session reads.
constexpr std::size_t kTemplateReadLimit = 20480;

const std::string& HtmlListOfKind(const MainSettings& settings, int kind);
const std::string& MailTextOfKind(const MainSettings& settings, int kind);
