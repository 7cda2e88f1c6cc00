// Template expansion with fixed values: any text expands without a fault; a
// text without "%" stays as it is; a keyword replaced by itself changes
// nothing, for the table's keywords and for any other.
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "notify/text/replace_keyword.h"
#include "notify/text/template_expand.h"

namespace {

TemplateValues FixedValues() {
  TemplateValues v;
  v.address = "192.0.2.7";
  v.socksVer = "glibc 2.36";
  v.hostName = "host.example.jp";
  v.tavekVer = "TAVEK Version 0.9";
  v.osVer = "Linux 6.1";
  v.memory = "2048MB";
  v.time.tm_year = 100;
  v.time.tm_mon = 11;
  v.time.tm_mday = 19;
  v.time.tm_hour = 7;
  v.time.tm_min = 5;
  v.time.tm_sec = 9;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TemplateValues values = FixedValues();
  FuzzInput input(data, size);
  const std::string_view keyword = input.Text(24);
  const std::string_view text = input.Rest();

  const std::string expanded = ExpandKeywords(text, values);
  if (text.find('%') == std::string_view::npos) FUZZ_CHECK(expanded == text);

  for (const std::string_view k : {std::string_view("IPADDRESS%"), std::string_view("TIME_B%"), keyword}) {
    std::string itself(1, '%');
    itself.append(k);
    FUZZ_CHECK(ReplaceKeyword(text, itself, k) == text);
  }
  // A value can hold anything, "%" and CR included; it is never scanned again.
  const std::string replaced = ReplaceKeyword(text, keyword, "IPADDRESS%");
  if (text.find("%IPADDRESS%") == std::string_view::npos) FUZZ_CHECK(replaced == text);
  return 0;
}
