// The language in use: the locale's rule, the values of the "Language" setting,
// and the texts in each language (Japanese exactly as before).
#include "platform/translate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/text.h"

using platform::text::Language;

namespace {

// Sets (or, with nullopt, unsets) the three variables for a test and puts back
// what they were.
class LocaleVariables {
 public:
  LocaleVariables(std::optional<std::string> all, std::optional<std::string> messages,
                  std::optional<std::string> lang) {
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~LocaleVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct LocaleCase {
  std::optional<std::string> all, messages, lang;
  Language expected;
};

TEST(Translate, TheLocaleDecidesByTheFirstVariableSet) {
  const std::nullopt_t none = std::nullopt;
  const LocaleCase cases[] = {
      {none, none, "ja_JP.UTF-8", Language::Japanese},
      {none, none, "en_US.UTF-8", Language::English},
      {none, none, "C", Language::English},
      {none, none, none, Language::English},
      {none, none, "ja", Language::Japanese},
      {"ja_JP.eucJP", none, "en_US.UTF-8", Language::Japanese},
      {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
      {"", "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},  // an empty variable does not count
      {none, "C.UTF-8", "ja_JP.UTF-8", Language::English},
      {none, none, "jv_ID", Language::English},  // "j" alone is not Japanese
  };
  for (const LocaleCase& c : cases) {
    LocaleVariables vars(c.all, c.messages, c.lang);
    SCOPED_TRACE(c.all.value_or("-") + " " + c.messages.value_or("-") + " " + c.lang.value_or("-"));
    EXPECT_EQ(platform::text::LocaleLanguage(), c.expected);
    EXPECT_EQ(platform::text::LanguageOfSetting(0), c.expected);
    EXPECT_EQ(platform::text::LanguageOfSetting(7), c.expected);  // an unknown value: the locale's
    EXPECT_EQ(platform::text::LanguageOfSetting(1), Language::Japanese);
    EXPECT_EQ(platform::text::LanguageOfSetting(2), Language::English);
  }
}

TEST(Translate, JapaneseIsTheSourceTextAndEnglishItsTranslation) {
  struct Case {
    const char* japanese;
    const char* english;
  };
  const Case cases[] = {
      {"転送成功", "Sent"},
      {"FTP&ﾒｰﾙ&URL更新異常終了", "FTP&mail&URL failed"},
      {"テンプレートファイルを開けません。\n", "The template file cannot be opened.\n"},
      {"OK", "OK"},                  // no entry: the text as it is
      {"未知の文", "未知の文"},      // no translation: Japanese
  };
  EXPECT_EQ(platform::text::CurrentLanguage(), Language::Japanese);  // until told otherwise
  for (const Case& c : cases) {
    SCOPED_TRACE(c.japanese);
    platform::text::UseLanguage(Language::Japanese);
    EXPECT_EQ(platform::text::Tr(c.japanese), platform::text::Sjis(c.japanese));
    EXPECT_EQ(platform::text::TrUtf8(c.japanese), c.japanese);
    platform::text::UseLanguage(Language::English);
    EXPECT_EQ(platform::text::Tr(c.japanese), platform::text::Sjis(c.english));
    EXPECT_EQ(platform::text::TrUtf8(c.japanese), c.english);
  }
  platform::text::UseLanguage(Language::Japanese);
  EXPECT_EQ(platform::text::CurrentLanguage(), Language::Japanese);
}

}  // namespace
