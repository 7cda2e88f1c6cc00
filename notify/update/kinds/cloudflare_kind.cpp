// A cloudflare:// entry, on Cloudflare's API v4 with the token as a Bearer
// header: the zone's id by its name, then for each record type the record by
// type and name; a record that holds the address already is left alone, one
// that holds another has its content PATCHed (so that its other fields, such
// as proxied, stay as the user set them), a missing one is created.
#include <vector>

#include "notify/update/kinds/update_kind.h"
#include "notify/update/update_url.h"
#include "platform/json.h"
#include "platform/text.h"

namespace {

using platform::json::Quote;
using platform::json::Value;

class CloudflareKind : public UpdateKind {
 public:
  CloudflareKind(const UpdateEntry& entry, UpdateKindHost& host) : entry_(entry), host_(host) {
    zone_ = platform::text::ToUtf8(entry.server);
    const std::string record = platform::text::ToUtf8(entry.record);
    if (record == "@" || record == zone_ || EndsWith(record, "." + zone_)) {
      name_ = record == "@" ? zone_ : record;
    } else {
      name_ = record + "." + zone_;
    }
    if (entry.types != RecordTypes::AAAA) types_.push_back("A");
    if (entry.types != RecordTypes::A) types_.push_back("AAAA");
  }

  void Start() override {
    step_ = Step::Zone;
    Request("GET", "/zones?name=" + PercentEncode(zone_), "");
  }

  void OnHttp(const platform::http::Response& response) override {
    if (!response.error.empty()) return Failed(response.error, response);
    const std::optional<Value> document = platform::json::Parse(response.body);
    const Value* success = document ? document->Get("success") : nullptr;
    if (!document || success == nullptr || success->type != Value::Type::Bool) {
      return Failed(std::to_string(response.status) + " (the answer is no API answer)", response);
    }
    if (!success->boolean || response.status < 200 || response.status >= 300) {
      return Failed(std::to_string(response.status) + " (" + Errors(*document) + ")", response, document.operator->());
    }
    const Value* result = document->Get("result");
    switch (step_) {
      case Step::Zone: {
        const Value* first = result != nullptr && !result->items.empty() ? &result->items[0] : nullptr;
        if (first == nullptr || first->Text("id").empty()) return Failed("the zone " + zone_ + " is not found", response);
        zoneId_ = first->Text("id");
        return NextType();
      }
      case Step::Record: {
        const Value* first = result != nullptr && !result->items.empty() ? &result->items[0] : nullptr;
        const std::string& address = Address();
        if (first == nullptr) {
          step_ = Step::Change;
          std::string body = "{\"type\":" + Quote(types_[type_]) + ",\"name\":" + Quote(name_) +
                             ",\"content\":" + Quote(address) + ",\"ttl\":" + std::to_string(entry_.ttl);
          if (entry_.proxied >= 0) body += std::string(",\"proxied\":") + (entry_.proxied != 0 ? "true" : "false");
          change_ = "created with " + address;
          return Request("POST", "/zones/" + PercentEncode(zoneId_) + "/dns_records", body + "}");
        }
        if (first->Text("content") == address) {
          host_.Log("Cloudflare: " + name_ + " " + types_[type_] + " already holds " + address + ": unchanged");
          ++type_;
          return NextType();
        }
        step_ = Step::Change;
        std::string body = "{\"content\":" + Quote(address);
        if (entry_.ttlGiven) body += ",\"ttl\":" + std::to_string(entry_.ttl);
        if (entry_.proxied >= 0) body += std::string(",\"proxied\":") + (entry_.proxied != 0 ? "true" : "false");
        change_ = "changed from " + first->Text("content") + " to " + address;
        return Request("PATCH", "/zones/" + PercentEncode(zoneId_) + "/dns_records/" + PercentEncode(first->Text("id")),
                       body + "}");
      }
      case Step::Change:
        host_.Log("Cloudflare: " + name_ + " " + types_[type_] + " " + change_);
        changed_ = true;
        ++type_;
        return NextType();
    }
  }

 private:
  enum class Step { Zone, Record, Change };

  static bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
  }

  const std::string& Address() const { return types_[type_] == "A" ? host_.Values().address : host_.Address6(); }

  void NextType() {
    if (type_ == types_.size()) {
      UpdateKindResult result;
      result.state = changed_ ? UpdateKindResult::State::Updated : UpdateKindResult::State::Unchanged;
      result.text = changed_ ? "updated" : "unchanged";
      return host_.Finish(result);
    }
    if (Address().empty()) {
      UpdateKindResult result;
      result.text = "Cloudflare update failed!! " + name_ + ": no " + (types_[type_] == "A" ? "IPv4" : "IPv6") +
                    " address for its " + types_[type_] + " record";
      return host_.Finish(result);
    }
    step_ = Step::Record;
    Request("GET", "/zones/" + PercentEncode(zoneId_) + "/dns_records?type=" + types_[type_] + "&name=" + PercentEncode(name_), "");
  }

  void Request(const std::string& method, const std::string& path, const std::string& body) {
    platform::http::Request request;
    request.method = method;
    request.url = platform::text::ToUtf8(entry_.api) + path;
    request.pinnedSha256 = entry_.pin;
    request.timeoutMs = host_.TimeoutMs();
    request.headers.push_back({"Authorization", "Bearer " + platform::text::ToUtf8(entry_.user)});
    request.headers.push_back({"User-Agent", host_.UserAgent()});
    if (!body.empty()) {
      request.headers.push_back({"Content-Type", "application/json"});
      request.body = body;
    }
    if (method != "GET") host_.Log("Cloudflare: " + method + " " + MaskedUrl(request.url));
    host_.SendHttp(std::move(request));
  }

  // "code message; code message" of the answer's errors[].
  static std::string Errors(const Value& document) {
    std::string text;
    if (const Value* errors = document.Get("errors")) {
      for (const Value& e : errors->items) {
        const Value* code = e.Get("code");
        if (!text.empty()) text += "; ";
        if (code != nullptr && code->type == Value::Type::Number) text += std::to_string(static_cast<long long>(code->number)) + " ";
        text += e.Text("message");
      }
    }
    return text.empty() ? "success false, no error given" : text;
  }

  static bool HasCode(const Value* document, long long wanted) {
    const Value* errors = document != nullptr ? document->Get("errors") : nullptr;
    if (errors == nullptr) return false;
    for (const Value& e : errors->items) {
      const Value* code = e.Get("code");
      if (code != nullptr && code->type == Value::Type::Number && static_cast<long long>(code->number) == wanted) return true;
    }
    return false;
  }

  void Failed(const std::string& why, const platform::http::Response& response, const Value* document = nullptr) {
    UpdateKindResult result;
    result.text = "Cloudflare update failed!! " + name_ + ": " + why;
    result.note = why;
    result.word = response.status != 0 ? std::to_string(response.status) : "-";
    if (response.status == 401 || response.status == 403) {
      result.retry = UpdateRetry::Never;
    } else if (response.status >= 500) {
      result.retry = UpdateRetry::Later;
    }
    ReadRateLimit(response, result);
    // Cloudflare's rate-limit error (971) is held as a 429 is.
    if (HasCode(document, 971) && result.retryAfter < 0) {
      result.rateLimited = true;
      result.word = "971";
    }
    host_.Finish(result);
  }

  UpdateEntry entry_;
  UpdateKindHost& host_;
  std::string zone_;
  std::string name_;
  std::vector<std::string> types_;
  std::size_t type_ = 0;
  Step step_ = Step::Zone;
  std::string zoneId_;
  std::string change_;
  bool changed_ = false;
};

}  // namespace

std::unique_ptr<UpdateKind> MakeCloudflareKind(const UpdateEntry& entry, UpdateKindHost& host) {
  return std::make_unique<CloudflareKind>(entry, host);
}
