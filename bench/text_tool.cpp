// The program's text work as a process, for a side-by-side run with nkf and
// sed on the same file:
//
//   text_tool jis FILE      SjisToJis of the file, to standard output
//   text_tool expand FILE   the file's keywords expanded with fixed values
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "notify/text/sjis_to_jis.h"
#include "notify/text/template_expand.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: text_tool jis|expand FILE\n", stderr);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string mode = argv[1];
  std::string out;
  if (mode == "jis") {
    out = SjisToJis(text);
  } else if (mode == "expand") {
    TemplateValues values;
    values.address = "192.0.2.7";
    values.socksVer = "GNU C Library 2.36";
    values.hostName = "bench";
    values.tavekVer = "TAVEK 0.9";
    values.osVer = "Linux 6.1";
    values.memory = "4096MB";
    values.time.tm_year = 126;
    values.time.tm_mon = 11;
    values.time.tm_mday = 20;
    values.time.tm_hour = 8;
    out = ExpandKeywords(text, values);
  } else {
    std::fputs("text_tool: unknown mode\n", stderr);
    return 2;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
