#include "notify/update/update_entry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "notify/update/update_url.h"
#include "platform/text.h"
#include "platform/translate.h"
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

// Whether the URL looks like a user name or password whose "/", "?", "#" or "@"
// was written as it stands: the authority then ends inside it, and the rest of
// the password would reach the log and the server as part of the address. Such
// a URL has a port that is no number, an "@" in its path or fragment, or (with
// no user information) an "@" in its query before any "=" or "&".
bool UserInfoLeftUnencoded(const UrlAuthority& a, std::string_view url) {
  std::string_view host = a.host;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    host = close == std::string_view::npos ? std::string_view() : host.substr(close + 1);
  }
  if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  }
  const std::string_view rest = url.substr(a.end);
  const std::size_t hash = rest.find('#');
  const std::string_view beforeHash = rest.substr(0, hash);
  if (hash != std::string_view::npos && rest.find('@', hash) != std::string_view::npos) return true;
  const std::size_t question = beforeHash.find('?');
  if (beforeHash.substr(0, question).find('@') != std::string_view::npos) return true;
  if (a.hasUserInfo || question == std::string_view::npos) return false;
  const std::string_view query = beforeHash.substr(question + 1);
  const std::size_t at = query.find('@');
  return at != std::string_view::npos && query.substr(0, at).find_first_of("=&") == std::string_view::npos;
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
  if (UserInfoLeftUnencoded(authority, entry.url)) return Fail(error, UpdateEntryError::UnencodedUserInfo);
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
    case UpdateEntryError::UnencodedUserInfo:
      return "a / ? # or @ in a user name or password must be written %2F %3F %23 %40";
  }
  return "";
}

std::string UpdateEntryErrorMessage(UpdateEntryError error) {
  using platform::text::Tr;
  switch (error) {
    case UpdateEntryError::None: return {};
    case UpdateEntryError::Empty: return Tr("URLを入力してください。");
    case UpdateEntryError::NotHttp: return Tr("URLは http:// または https:// で始めてください。");
    case UpdateEntryError::NoHost: return Tr("URLにサーバ名がありません。");
    case UpdateEntryError::UnknownMethod:
      return Tr("メソッドは GET、POST、PUT、PATCH、DELETE のいずれかにしてください。");
    case UpdateEntryError::BodyNotAllowed: return Tr("GET と DELETE では本文のファイルを送れません。");
    case UpdateEntryError::TooManyFields:
      return Tr("URL、メソッド、本文のファイル、pin= の順に、空白で区切って入力してください。");
    case UpdateEntryError::BadPin:
      return Tr("pin= の後には SHA-256 のフィンガープリント（16 進数 64 桁）を入力してください。");
    case UpdateEntryError::PinNeedsHttps: return Tr("pin= は https:// のURLにだけ使えます。");
    case UpdateEntryError::PasswordNeedsHttps:
      return Tr("ユーザ名とパスワードは https:// のURLでだけ送れます。");
    case UpdateEntryError::UnencodedUserInfo:
      return Tr("ユーザ名やパスワードの / ? # @ は、%2F %3F %23 %40 と書いてください。");
  }
  return {};
}
