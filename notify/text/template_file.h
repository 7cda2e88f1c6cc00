// A template or mail text read from its file for a run: its bytes up to the
// first zero byte and at most kTemplateReadLimit of them, the encoding found,
// and, when it cannot be read, the reason and the full path that was tried.
#pragma once

#include <string>

#include "notify/text/template_values.h"
#include "notify/text/text_encoding.h"

struct TemplateFile {
  bool read = false;
  std::string bytes;
  TextEncoding encoding = TextEncoding::Ascii;
  std::string error;  // why it could not be read (CP932)
  std::string path;   // the full path of the name (CP932)
};

TemplateFile ReadTemplateFile(const std::string& name);

// The log line that names the encoding of a UTF-8 text and what became of it
// ("sent as written" for a page, "converted to Shift-JIS" for the mail); empty
// for Shift-JIS and ASCII, whose log stays as it was.
std::string EncodingLogLine(const std::string& name, const TemplateFile& file, bool forMail, std::size_t unmapped = 0);

// A page expanded in the encoding it was written in: a UTF-8 page gets the
// keyword values in UTF-8.
std::string ExpandPage(const TemplateFile& file, const std::string& address, const std::string& ipv6Address);

// A request body expanded with values, in UTF-8 (what the request sends): a
// UTF-8 text without its byte order mark and with the values in UTF-8, any
// other converted after its expansion.
std::string ExpandedUtf8Body(const TemplateFile& file, const TemplateValues& values);

// The mail text in Shift-JIS, the encoding the mail encoder takes: a UTF-8 text
// converted, any other as it is.
std::string MailTextInSjis(const TemplateFile& file, std::size_t* unmapped = nullptr);
