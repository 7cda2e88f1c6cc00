// The template keywords in an update URL. A URL holds percent-escapes of its
// own (%2F, %20), so the keywords are looked for wherever a "%" stands, not
// with the byte scan of the page templates, and each value goes in
// percent-encoded (as UTF-8), so that it stays one value of the query.
#pragma once

#include <string>
#include <string_view>

#include "notify/text/template_values.h"

// url: UTF-8; values: CP932, as the templates have them. Bytes of the URL that
// a URL cannot hold as they are (blanks, controls, non-ASCII) are
// percent-encoded too; a "%" that begins no keyword is kept when it begins a
// percent-escape and otherwise encoded as %25.
std::string ExpandUrlKeywords(std::string_view url, const TemplateValues& values);
