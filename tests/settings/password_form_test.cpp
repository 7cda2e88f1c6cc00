#include "settings/password_form.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "platform/secret.h"
#include "support/temp_dir.h"

namespace {

struct FormCase {
  std::string plain;
  std::string scrambled;
};

TEST(PasswordFormTest, ScrambleAndUnscrambleKnownValues) {
  std::string zeros(257, '\0');
  std::string zerosScrambled;
  for (int i = 0; i < 257; ++i) {
    static const char kHex[] = "0123456789ABCDEF";
    zerosScrambled += kHex[(i % 256) / 16];
    zerosScrambled += kHex[i % 16];
  }
  const FormCase cases[] = {
      {"", ""},
      {"abc", "616365"},
      {"\x80\xFF", "8000"},        // high bytes; 0xFF + 1 wraps to 00
      {"\xFE\xFE\xFE", "FEFF00"},
      {"\x83\x5C", "835D"},        // Shift-JIS lead and 0x5C trail byte
      {zeros, zerosScrambled},     // positions past 255 wrap: ...FE FF 00
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(ScrambleText(c.plain), c.scrambled) << c.scrambled;
    EXPECT_EQ(UnscrambleText(c.scrambled), c.plain) << c.scrambled;
  }
  EXPECT_EQ(zerosScrambled.substr(510, 4), "FF00");
}

TEST(PasswordFormTest, HexDigitValueUsesTheCodeArithmetic) {
  const std::pair<char, int> cases[] = {
      {'0', 0}, {'9', 9}, {'A', 10}, {'F', 15},
      {'a', 42}, {'G', 16}, {'!', -15}, {'\0', -48}, {'\x80', 73}, {'\xFF', 200},
  };
  for (const auto& [c, value] : cases) EXPECT_EQ(HexDigitValue(c), value) << int(c);
}

TEST(PasswordFormTest, UnscrambleOddLengthAndNonHexDigits) {
  const FormCase cases[] = {
      {"a/", "616"},            // last pair is '6' and the NUL: 16*6 - 48 - 1 = 47
      {"\xD0", "0"},            // 16*0 - 48 = -48, taken mod 256
      {"\x8A", "6a"},           // lower case: 'a' counts 42
      {"\x10", "GG"},           // 16*16 + 16 = 272
      {"ab\xFF", "6163!!"},     // 16*(-15) - 15 - 2 = -257 -> 255
      {"H", "\xFF\xFF"},        // 16*200 + 200 = 3400 -> 72
  };
  for (const FormCase& c : cases) EXPECT_EQ(UnscrambleText(c.scrambled), c.plain) << c.scrambled;
}

TEST(PasswordFormTest, RandomBytesRoundTrip) {
  std::mt19937 rng(7);
  for (int n = 0; n < 200; ++n) {
    std::string plain(rng() % 600, '\0');
    for (char& ch : plain) ch = static_cast<char>(rng() % 256);
    const std::string scrambled = ScrambleText(plain);
    ASSERT_EQ(scrambled.size(), plain.size() * 2);
    ASSERT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    ASSERT_EQ(UnscrambleText(scrambled), plain);
  }
}

TEST(PasswordFormTest, PasswordFromStoredTakesEitherForm) {
  EXPECT_EQ(settings::PasswordFromStored(""), "");
  EXPECT_EQ(settings::PasswordFromStored("616365"), "abc");

  const std::optional<std::string> stored = settings::StoredFromPassword("\x83\x70\x83\x58");
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(platform::secret::IsProtectedForm(*stored));
  EXPECT_EQ(settings::PasswordFromStored(*stored), "\x83\x70\x83\x58");
}

TEST(PasswordFormTest, ScrambledFormCountsOnlyItsFirst199Characters) {
  const std::string scrambled = ScrambleText(std::string(120, 'x'));
  const std::string password = settings::PasswordFromStored(scrambled);
  ASSERT_EQ(password.size(), 100u);  // 99 whole pairs and one half pair
  EXPECT_EQ(password.substr(0, 99), std::string(99, 'x'));
  EXPECT_NE(password[99], 'x');
}

TEST(PasswordFormTest, EmptyPasswordIsStoredEmpty) {
  const std::optional<std::string> stored = settings::StoredFromPassword("");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, "");
}

// A password in memory turns core dumps off for the process, whichever form it
// was stored in and whether it was read or saved. Each case runs in a child
// that starts dumpable, so the test process keeps its own state.
TEST(PasswordFormTest, APasswordInMemoryTurnsCoreDumpsOff) {
  tests::TempDir config;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  const std::optional<std::string> stored = settings::StoredFromPassword("secret");
  ASSERT_TRUE(stored.has_value());
  const std::string scrambled = ScrambleText("secret");
  struct Case {
    const char* name;
    std::function<bool()> touch;  // true when it gave the password
  };
  const Case cases[] = {
      {"protected form read", [&] { return settings::PasswordFromStored(*stored) == "secret"; }},
      {"scrambled form read", [&] { return settings::PasswordFromStored(scrambled) == "secret"; }},
      {"saved", [] { return settings::StoredFromPassword("other").has_value(); }},
  };
  for (const Case& c : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 2: not dumpable to begin with; 3: the password was not given; 4: still dumpable.
      if (::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0 || ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 1) ::_exit(2);
      if (!c.touch()) ::_exit(3);
      ::_exit(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
  }
  if (saved) {
    setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
