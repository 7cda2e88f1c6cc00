// Translations through Qt's QTranslator: one context ("tavek") whose source
// texts are the Japanese texts.
#include "platform/translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <memory>

#include "platform/i18n/qt_translations.h"
#include "platform/text.h"

// Q_INIT_RESOURCE declares the resource's initializer in the enclosing
// namespace, which has to be the global one.
static void InitTranslationResources() { Q_INIT_RESOURCE(tavek_translations); }

namespace platform::text {
namespace {

constexpr const char* kContext = "tavek";

Language g_language = Language::Japanese;

// The compiled translation of a language other than Japanese, loaded once.
const QTranslator* TranslatorOf(Language language) {
  if (language != Language::English) return nullptr;
  static const std::unique_ptr<QTranslator> english = [] {
    InitTranslationResources();
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral(":/i18n/tavek_en.qm"))) t.reset();
    return t;
  }();
  return english.get();
}

QString Lookup(std::string_view japanese, Language language) {
  const QTranslator* t = TranslatorOf(language);
  if (t == nullptr) return {};
  const std::string key(japanese);
  return t->translate(kContext, key.c_str());
}

}  // namespace

Language LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view v(value);
    return v.substr(0, 2) == "ja" ? Language::Japanese : Language::English;
  }
  return Language::English;
}

Language LanguageOfSetting(int setting) {
  switch (setting) {
    case kLanguageJapanese: return Language::Japanese;
    case kLanguageEnglish: return Language::English;
    default: return LocaleLanguage();
  }
}

void UseLanguage(Language language) {
  g_language = language;
  InstallQtTranslations();
}

Language CurrentLanguage() { return g_language; }

std::string Tr(std::string_view japanese) {
  if (g_language != Language::Japanese) {
    const QString translated = Lookup(japanese, g_language);
    if (!translated.isEmpty()) return FromQString(translated);
  }
  return Sjis(japanese);
}

std::string TrUtf8(std::string_view japanese) {
  if (g_language != Language::Japanese) {
    const QString translated = Lookup(japanese, g_language);
    if (!translated.isEmpty()) return translated.toStdString();
  }
  return std::string(japanese);
}

QString TrQ(const char* japanese) { return QString::fromStdString(TrUtf8(japanese)); }

void InstallQtTranslations() {
  // Qt's own texts in Japanese, like the program's; Qt's built-in texts are English.
  static QTranslator qtJapanese;
  static bool installed = false;
  if (QCoreApplication::instance() == nullptr) return;
  const bool japanese = g_language == Language::Japanese;
  if (japanese && !installed) {
    if (qtJapanese.isEmpty()) {
      (void)qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    installed = !qtJapanese.isEmpty() && QCoreApplication::installTranslator(&qtJapanese);
  } else if (!japanese && installed) {
    QCoreApplication::removeTranslator(&qtJapanese);
    installed = false;
  }
}

}  // namespace platform::text
