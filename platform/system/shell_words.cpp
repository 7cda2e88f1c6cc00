/*
 * Walks the text once, gathering characters in word until an unquoted blank or the end completes
 * it. Quoted and unquoted pieces that touch go into the same word. inWord is kept apart from the
 * word's content, so that a pair of quotes with nothing inside still counts.
 */
#include "platform/system/shell_words.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::optional<std::vector<std::string>> SplitShellWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word has begun (it may still be empty: "")
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) {  // a backslash at the very end stands for itself
        word += c;
        inWord = true;
        ++i;
      } else {
        if (text[i + 1] != '\n') {
          word += text[i + 1];
          inWord = true;
        }
        i += 2;
      }
    } else if (c == '\'') {
      // Nothing is special inside single quotes, so a backslash before the closing quote does not
      // keep it open.
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word.append(text.substr(i + 1, close - i - 1));
      inWord = true;
      i = close + 1;
    } else if (c == '"') {
      inWord = true;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char d = text[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // Before any other character the backslash is kept: "\d" in double quotes stays two
        // characters.
        if (d == '\\' && i + 1 < text.size()) {
          const char next = text[i + 1];
          if (next == '$' || next == '`' || next == '"' || next == '\\') {
            word += next;
            i += 2;
            continue;
          }
          if (next == '\n') {
            i += 2;
            continue;
          }
        }
        word += d;
        ++i;
      }
      if (!closed) return std::nullopt;
    } else {
      word += c;
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace platform
