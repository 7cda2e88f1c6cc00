// UPDATE.STA on any lines after its valid first line: the reader takes what
// it can without a fault, and what it took, once written, reads back the same:
// a second write gives the bytes of the first.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "settings/update_holds.h"

namespace {

std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const char* name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
}

// The first line a write gives for the list as it is now.
std::string Header() {
  settings::UpdateHolds holds;
  holds.Hold(0, {true, 0, "x", 0});
  FUZZ_CHECK(holds.Save());
  const std::string text = ReadFile(settings::kUpdateHoldFile);
  return text.substr(0, text.find('\n') + 1);
}

}  // namespace

// The files are addressed in the current directory: a folder of this run's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char dir[] = "/tmp/tavek-fuzz-holds-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  WriteFile("UPDATE.LST", "https://dyn.example/update?myip=%IPADDRESS%\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  WriteFile(settings::kUpdateHoldFile, Header() + std::string(input.Rest()));

  const settings::UpdateHolds first = settings::UpdateHolds::Load();
  FUZZ_CHECK(first.Save());
  const std::string once = ReadFile(settings::kUpdateHoldFile);
  const settings::UpdateHolds second = settings::UpdateHolds::Load();
  FUZZ_CHECK(second.Results().size() == first.Results().size());
  FUZZ_CHECK(second.Save());
  FUZZ_CHECK(ReadFile(settings::kUpdateHoldFile) == once);
  return 0;
}
