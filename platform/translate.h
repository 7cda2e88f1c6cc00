// The language of the texts the program shows a person, and their translation.
// The Japanese texts, as the sources write them (UTF-8), are the keys; the
// translations come from platform/i18n/tavek_<lang>.ts, compiled into the
// program. Japanese is in use until UseLanguage says otherwise.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

enum class Language { Japanese, English };

// The values of the "Language" setting.
inline constexpr int kLanguageOfLocale = 0;
inline constexpr int kLanguageJapanese = 1;
inline constexpr int kLanguageEnglish = 2;

// The locale's language: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides; Japanese when it starts with "ja", English otherwise
// (also with none set).
Language LocaleLanguage();

// The language a value of the "Language" setting stands for; an unknown value
// is taken as the locale's.
Language LanguageOfSetting(int setting);

// The language of the texts from now on. With an application running, Qt's own
// texts (standard buttons, file dialogs) follow it too.
void UseLanguage(Language language);
Language CurrentLanguage();

// A Japanese text (UTF-8, as written in the sources) in the language in use,
// in CP932: Japanese exactly as Sjis gives it, otherwise its translation (a
// text without one stays Japanese). English texts are ASCII, which CP932
// holds unchanged.
std::string Tr(std::string_view japanese);

// The same as UTF-8.
std::string TrUtf8(std::string_view japanese);

}  // namespace platform::text
