// The stored password forms: any stored text decodes without a fault; a
// password protected and then read back is the password, in a stored form
// that a settings file can hold (printable ASCII, no blank at either end); the
// scrambled form of older files reads back too.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/secret.h"
#include "settings/password_form.h"

// The key file in a folder of this run's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char dir[] = "/tmp/tavek-fuzz-secret-XXXXXX";
  if (mkdtemp(dir) == nullptr) std::abort();
  setenv("XDG_CONFIG_HOME", dir, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t mode = input.Byte();
  const std::string_view text = input.Rest().substr(0, 512);

  std::string problem;
  (void)settings::PasswordFromStored(text, &problem);
  if (mode % 4 == 0) {
    // A damaged protected form: a clear problem, never a password.
    std::string damaged(1, '!');
    damaged.append(text);
    FUZZ_CHECK(settings::PasswordFromStored(damaged, &problem).empty());
    FUZZ_CHECK(!problem.empty());
  }

  const std::string scrambled = ScrambleText(text);
  FUZZ_CHECK(UnscrambleText(scrambled) == text);

  if (!text.empty() && mode % 2 == 0) {
    const auto stored = settings::StoredFromPassword(text);
    FUZZ_CHECK(stored.has_value());
    FUZZ_CHECK(platform::secret::IsProtectedForm(*stored));
    for (char c : *stored) FUZZ_CHECK(c > ' ' && c <= '~');
    FUZZ_CHECK(settings::PasswordFromStored(*stored, &problem) == text);
    FUZZ_CHECK(problem.empty());
  }
  return 0;
}
