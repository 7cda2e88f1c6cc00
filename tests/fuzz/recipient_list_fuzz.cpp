// MAIL.LST on any file: the main window's list and the mail session's reader
// agree on every address, and a delete takes out the bytes of the selected
// line alone: the other addresses stay in order, each as it was, except that
// in a file longer than the read limit what lay past it comes into view (the
// cut last address reads further, addresses after it join), and the delete
// says so by the list it hands back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

  std::vector<std::string> listed;
  FUZZ_CHECK(settings::DeleteRecipient(selected, nullptr, &listed));
  const auto after = settings::ReadRecipientList();
  FUZZ_CHECK(after.has_value() && *after == listed);

  // The file loses the selected line's bytes, its LF included, and nothing else
  // but for an LF that a last line without one may get.
  const bool deletes = selected >= 0 && static_cast<std::size_t>(selected) < list->size();
  std::string remaining = file;
  if (deletes) {
    std::size_t start = 0;
    for (int i = 0; i < selected; ++i) start = file.find('\n', start) + 1;
    const std::size_t end = file.find('\n', start);
    remaining.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
  }
  std::string written;
  {
    std::ifstream in(settings::kRecipientFile, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  FUZZ_CHECK(written == remaining ||
             (!remaining.empty() && remaining.back() != '\n' && written == remaining + "\n"));

  // The addresses before the last stay as they were; the last one kept may read
  // further when the limit cut it; more may follow only from past the limit.
  std::vector<std::string> expected = *list;
  if (deletes) expected.erase(expected.begin() + selected);
  const bool pastLimit = file.size() > settings::kRecipientReadLimit;
  if (!pastLimit) {
    FUZZ_CHECK(listed == expected);
  } else {
    FUZZ_CHECK(listed.size() >= expected.size());
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) FUZZ_CHECK(listed[i] == expected[i]);
    if (!expected.empty()) FUZZ_CHECK(listed[expected.size() - 1].rfind(expected.back(), 0) == 0);
  }
  std::remove(settings::kRecipientFile);
  return 0;
}
