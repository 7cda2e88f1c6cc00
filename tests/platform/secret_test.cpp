#include "platform/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/temp_dir.h"

namespace {

using platform::secret::IsProtectedForm;
using platform::secret::Protect;
using platform::secret::Unprotect;

// Each test gets its own configuration directory, so key files never carry over.
class SecretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    saved_ = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
  }
  void TearDown() override { setenv("XDG_CONFIG_HOME", saved_.c_str(), 1); }

  std::string KeyFile() const { return config_.path() + "/tavek/secret.key"; }

  // Runs f with standard error captured; returns what it wrote.
  template <typename F>
  static std::string Stderr(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
  }

  static long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

  tests::TempDir config_;
  std::string saved_;
};

mode_t Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(SecretTest, RoundTripsAndUsesTheProtectedForm) {
  const std::string values[] = {
      "abc",
      "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68",  // Shift-JIS, "password" in katakana
      "\x83\x5C\x95\x5C",                          // Shift-JIS with 0x5C trail bytes
      std::string("nul\0inside", 10),
      std::string(3000, 'x'),
  };
  for (const std::string& plain : values) {
    const std::optional<std::string> stored = Protect(plain);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->front(), '!');
    EXPECT_TRUE(IsProtectedForm(*stored));
    EXPECT_EQ(stored->find(plain), std::string::npos);
    EXPECT_EQ(Unprotect(*stored), plain);
  }
  // A fresh nonce each time: the same text never gives the same form twice.
  EXPECT_NE(Protect("abc"), Protect("abc"));
}

TEST_F(SecretTest, IsProtectedFormLooksAtTheFirstCharacter) {
  EXPECT_TRUE(IsProtectedForm("!"));
  EXPECT_TRUE(IsProtectedForm("!abc"));
  EXPECT_FALSE(IsProtectedForm(""));
  EXPECT_FALSE(IsProtectedForm("616365"));
  EXPECT_FALSE(IsProtectedForm(" !abc"));
}

TEST_F(SecretTest, FirstProtectCreatesAPrivateKeyFile) {
  ASSERT_FALSE(std::filesystem::exists(KeyFile()));
  ASSERT_TRUE(Protect("abc").has_value());
  EXPECT_EQ(Mode(KeyFile()), 0600u);
  EXPECT_EQ(Mode(config_.path() + "/tavek"), 0700u);
  EXPECT_EQ(std::filesystem::file_size(KeyFile()), 32u);

  // Later calls use that key rather than making another.
  const std::string key = tests::ReadFile(KeyFile());
  const std::optional<std::string> stored = Protect("def");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(tests::ReadFile(KeyFile()), key);
  EXPECT_EQ(Unprotect(*stored), "def");
}

TEST_F(SecretTest, CreatesMissingConfigurationDirectories) {
  const std::string nested = config_.path() + "/a/b";
  setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
  const std::optional<std::string> stored = Protect("abc");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(Mode(nested), 0700u);
  EXPECT_EQ(Mode(nested + "/tavek/secret.key"), 0600u);
  EXPECT_EQ(Unprotect(*stored), "abc");
}

TEST_F(SecretTest, DamagedValuesGiveEmptyWithOneLine) {
  const std::optional<std::string> stored = Protect("secret password");
  ASSERT_TRUE(stored.has_value());
  std::string flipped = *stored;
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  const std::string damaged[] = {
      flipped,
      stored->substr(0, stored->size() - 1),
      stored->substr(0, 20),
      *stored + "A",
      *stored + "=",
      "!not base64 at all",
      "!",
      "!" + stored->substr(1, stored->size() - 2) + "+",  // standard base64 character
      "616365",                                           // not the protected form
      "",
  };
  for (const std::string& value : damaged) {
    std::string result = "unset";
    const std::string err = Stderr([&] { result = Unprotect(value); });
    EXPECT_EQ(result, "") << value;
    EXPECT_EQ(Lines(err), 1) << value << "\n" << err;
  }
}

TEST_F(SecretTest, KeyFileReadableByOthersIsNotUsed) {
  const std::optional<std::string> stored = Protect("abc");
  ASSERT_TRUE(stored.has_value());
  const std::string key = tests::ReadFile(KeyFile());
  ASSERT_EQ(chmod(KeyFile().c_str(), 0644), 0);

  std::string result = "unset";
  const std::string err = Stderr([&] { result = Unprotect(*stored); });
  EXPECT_EQ(result, "");
  EXPECT_NE(err.find("can be read by others"), std::string::npos) << err;

  // Protect neither uses nor replaces it.
  std::optional<std::string> again;
  Stderr([&] { again = Protect("abc"); });
  EXPECT_FALSE(again.has_value());
  EXPECT_EQ(tests::ReadFile(KeyFile()), key);
  EXPECT_EQ(Mode(KeyFile()), 0644u);

  // Once private again it works as before.
  ASSERT_EQ(chmod(KeyFile().c_str(), 0600), 0);
  EXPECT_EQ(Unprotect(*stored), "abc");
}

TEST_F(SecretTest, KeyFileOfWrongLengthOrKindIsNotUsed) {
  const std::optional<std::string> stored = Protect("abc");
  ASSERT_TRUE(stored.has_value());
  const std::string key = tests::ReadFile(KeyFile());

  tests::WriteFile(KeyFile(), key + "x");
  EXPECT_FALSE(Stderr([&] { EXPECT_EQ(Unprotect(*stored), ""); }).empty());
  tests::WriteFile(KeyFile(), key.substr(0, 31));
  EXPECT_FALSE(Stderr([&] { EXPECT_EQ(Unprotect(*stored), ""); }).empty());

  std::filesystem::remove(KeyFile());
  std::filesystem::create_directory(KeyFile());
  EXPECT_FALSE(Stderr([&] { EXPECT_EQ(Unprotect(*stored), ""); }).empty());
  EXPECT_FALSE(Stderr([&] { EXPECT_FALSE(Protect("abc").has_value()); }).empty());
}

TEST_F(SecretTest, AnotherKeyCannotOpenTheValue) {
  const std::optional<std::string> stored = Protect("abc");
  ASSERT_TRUE(stored.has_value());
  std::filesystem::remove(KeyFile());
  ASSERT_TRUE(Protect("other").has_value());  // a new key
  Stderr([&] { EXPECT_EQ(Unprotect(*stored), ""); });
}

TEST_F(SecretTest, MissingKeyAtUnprotectCreatesNone) {
  const std::optional<std::string> stored = Protect("abc");
  ASSERT_TRUE(stored.has_value());
  std::filesystem::remove_all(config_.path() + "/tavek");

  std::string result = "unset";
  const std::string err = Stderr([&] { result = Unprotect(*stored); });
  EXPECT_EQ(result, "");
  EXPECT_EQ(Lines(err), 1) << err;
  EXPECT_FALSE(std::filesystem::exists(config_.path() + "/tavek"));
}

TEST_F(SecretTest, RandomAndTruncatedInputsNeverCrash) {
  std::mt19937 rng(20240611);
  const std::string stored = *Protect("fuzz target");
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_+/=!";
  std::vector<std::string> inputs;
  for (std::size_t n = 0; n < stored.size(); ++n) inputs.push_back(stored.substr(0, n));
  for (int i = 0; i < 300; ++i) {
    const std::size_t len = rng() % 120;
    std::string s = "!";
    for (std::size_t j = 0; j < len; ++j) {
      s += i % 2 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    inputs.push_back(s);
  }
  for (int i = 0; i < 100; ++i) {  // single-character changes of the real value
    std::string s = stored;
    s[1 + rng() % (s.size() - 1)] = alphabet[rng() % alphabet.size()];
    if (s != stored) inputs.push_back(s);
  }
  for (const std::string& input : inputs) {
    std::string result = "unset";
    const std::string err = Stderr([&] { result = Unprotect(input); });
    EXPECT_EQ(result, "") << input;
    EXPECT_EQ(Lines(err), 1) << input;
  }
  EXPECT_EQ(Unprotect(stored), "fuzz target");
}

}  // namespace
