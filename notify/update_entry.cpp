#include "notify/update_entry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "notify/update_url.h"
#include "platform/text.h"
#include "platform/tls.h"

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Upper(text.substr(0, prefix.size())) == Upper(prefix);
}

std::optional<UpdateEntry> Fail(UpdateEntryError* error, UpdateEntryError why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<UpdateEntry> ParseUpdateEntry(std::string_view line, UpdateEntryError* error) {
  if (error != nullptr) *error = UpdateEntryError::None;
  std::vector<std::string_view> fields = Fields(line);
  if (fields.empty()) return Fail(error, UpdateEntryError::Empty);

  UpdateEntry entry;
  if (StartsWithNoCase(fields.back(), "pin=")) {
    entry.pin = std::string(fields.back().substr(4));
    fields.pop_back();
    if (!platform::IsSha256Pin(entry.pin)) return Fail(error, UpdateEntryError::BadPin);
  }
  if (fields.empty()) return Fail(error, UpdateEntryError::Empty);
  if (fields.size() > 3) return Fail(error, UpdateEntryError::TooManyFields);

  entry.url = std::string(fields[0]);
  const bool https = StartsWithNoCase(entry.url, "https://");
  if (!https && !StartsWithNoCase(entry.url, "http://")) return Fail(error, UpdateEntryError::NotHttp);
  const UrlAuthority authority = SplitAuthority(entry.url);
  if (authority.host.empty()) return Fail(error, UpdateEntryError::NoHost);
  if (!https && !entry.pin.empty()) return Fail(error, UpdateEntryError::PinNeedsHttps);
  if (!https && authority.hasUserInfo) return Fail(error, UpdateEntryError::PasswordNeedsHttps);

  entry.method = fields.size() >= 2 ? Upper(fields[1]) : "GET";
  static constexpr std::string_view kMethods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
  if (std::find(std::begin(kMethods), std::end(kMethods), entry.method) == std::end(kMethods)) {
    return Fail(error, UpdateEntryError::UnknownMethod);
  }
  if (fields.size() == 3) {
    if (entry.method == "GET" || entry.method == "DELETE") return Fail(error, UpdateEntryError::BodyNotAllowed);
    entry.bodyFile = std::string(fields[2]);
  }
  return entry;
}

const char* UpdateEntryErrorText(UpdateEntryError error) {
  switch (error) {
    case UpdateEntryError::None: return "";
    case UpdateEntryError::Empty: return "the entry is empty";
    case UpdateEntryError::NotHttp: return "the URL does not begin with http:// or https://";
    case UpdateEntryError::NoHost: return "the URL names no server";
    case UpdateEntryError::UnknownMethod: return "the method is not GET, POST, PUT, PATCH or DELETE";
    case UpdateEntryError::BodyNotAllowed: return "GET and DELETE send no body file";
    case UpdateEntryError::TooManyFields: return "more fields than URL, method, body file and pin=";
    case UpdateEntryError::BadPin: return "pin= is not followed by a SHA-256 fingerprint";
    case UpdateEntryError::PinNeedsHttps: return "pin= needs an https:// URL";
    case UpdateEntryError::PasswordNeedsHttps: return "a user name and password are only sent over https://";
  }
  return "";
}

std::string UpdateEntryErrorMessage(UpdateEntryError error) {
  using platform::text::Sjis;
  switch (error) {
    case UpdateEntryError::None: return {};
    case UpdateEntryError::Empty: return Sjis("URLを入力してください。");
    case UpdateEntryError::NotHttp: return Sjis("URLは http:// または https:// で始めてください。");
    case UpdateEntryError::NoHost: return Sjis("URLにサーバ名がありません。");
    case UpdateEntryError::UnknownMethod:
      return Sjis("メソッドは GET、POST、PUT、PATCH、DELETE のいずれかにしてください。");
    case UpdateEntryError::BodyNotAllowed: return Sjis("GET と DELETE では本文のファイルを送れません。");
    case UpdateEntryError::TooManyFields:
      return Sjis("URL、メソッド、本文のファイル、pin= の順に、空白で区切って入力してください。");
    case UpdateEntryError::BadPin:
      return Sjis("pin= の後には SHA-256 のフィンガープリント（16 進数 64 桁）を入力してください。");
    case UpdateEntryError::PinNeedsHttps: return Sjis("pin= は https:// のURLにだけ使えます。");
    case UpdateEntryError::PasswordNeedsHttps:
      return Sjis("ユーザ名とパスワードは https:// のURLでだけ送れます。");
  }
  return {};
}
