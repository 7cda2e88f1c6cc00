/*
 * Reads an EHLO reply without keeping any state: both public functions cut the reply into lines,
 * drop each line's code and separator, upper-case the rest and split it at spaces. Because the
 * keyword is upper-cased too, comparisons ignore case. A keyword counts only as a line's whole
 * first word, so "SIZE" does not match "SIZELIMIT".
 */
#include "notify/session/smtp_capabilities.h"

#include <cctype>

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The text of each line after its code and separator ("250-", "250 ").
std::vector<std::string> Lines(std::string_view reply) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < reply.size()) {
    std::size_t end = reply.find('\n', start);
    if (end == std::string_view::npos) end = reply.size();
    std::string_view line = reply.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line of four characters or fewer, such as a bare "250", holds no keyword and is skipped.
    if (line.size() > 4) lines.push_back(Upper(line.substr(4)));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

bool Offers(std::string_view ehloReply, std::string_view keyword) {
  const std::string wanted = Upper(keyword);
  for (const std::string& line : Lines(ehloReply)) {
    const std::vector<std::string> words = Words(line);
    if (!words.empty() && words[0] == wanted) return true;
  }
  return false;
}

std::vector<std::string> AuthMechanisms(std::string_view ehloReply) {
  std::vector<std::string> mechanisms;
  for (const std::string& line : Lines(ehloReply)) {
    std::string text = line;
    // "AUTH=LOGIN PLAIN" becomes "AUTH LOGIN PLAIN", so both forms give LOGIN and PLAIN; a reply
    // with both lines gives duplicates.
    if (text.rfind("AUTH=", 0) == 0) text = "AUTH " + text.substr(5);
    const std::vector<std::string> words = Words(text);
    if (words.empty() || words[0] != "AUTH") continue;
    mechanisms.insert(mechanisms.end(), words.begin() + 1, words.end());
  }
  return mechanisms;
}
