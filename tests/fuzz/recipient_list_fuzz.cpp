// MAIL.LST on any file: the main window's list and the mail session's reader
// agree on every address, and a delete removes exactly the selected address,
// the others staying in order, each as it was.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "settings/recipient_list.h"

// MAIL.LST is addressed in the current directory: a folder of this run's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char dir[] = "/tmp/tavek-fuzz-mail-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const int selected = input.Byte() % 8 - 1;  // -1: none selected
  const bool large = input.Byte() % 8 == 0;   // past the read limit
  std::string file(input.Rest());
  if (large) file = std::string(settings::kRecipientReadLimit - file.size() % 64, 'a') + file;
  {
    std::ofstream out(settings::kRecipientFile, std::ios::binary | std::ios::trunc);
    out << file;
  }

  const auto list = settings::ReadRecipientList();
  FUZZ_CHECK(list.has_value());
  const bool hasZero = file.substr(0, settings::kRecipientReadLimit).find('\0') != std::string::npos;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto at = settings::ReadRecipientAt(static_cast<int>(i));
    FUZZ_CHECK(at.has_value() == !hasZero);
    if (at) FUZZ_CHECK(*at == (*list)[i]);
  }

  FUZZ_CHECK(settings::DeleteRecipient(selected));
  std::vector<std::string> expected = *list;
  if (selected >= 0 && static_cast<std::size_t>(selected) < expected.size()) expected.erase(expected.begin() + selected);
  const auto after = settings::ReadRecipientList();
  FUZZ_CHECK(after.has_value() && *after == expected);
  std::remove(settings::kRecipientFile);
  return 0;
}
