// platform/http.h on libcurl, in the HTTP module. The transfers run on one
// worker thread of the module, made by the first request, through a curl multi
// handle; each one's end goes back to the GUI thread as a queued call, where
// the requests are started, taken and cancelled. Each request has a connection
// of its own, closed at its end, and a TLS context of its own without session
// resumption: so every request's handshake is checked (name, pin) before
// anything is sent on it, nothing of one request's checks carries over to
// another, and neither kept connections nor the session tickets that servers
// hand out make the resident grow with every request.
#include "platform/http/module/clients.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http/module/curl_tls.h"
#include "platform/http/module/transfer.h"
#include "platform/tls/certificate_text.h"

namespace platform::http::curl {

namespace {

// One request's transfer: made on the GUI thread, then the worker's alone.
struct Transfer {
  std::uint32_t handle = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  TlsCheck tls;
  unsigned timeoutMs = 0;
  Response response;

  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

struct Client {
  // The GUI thread's: the requests not yet ended (with whom to tell), and the
  // ended ones not yet taken.
  QObject* receiver = nullptr;  // on the GUI thread; the worker's ends are queued to it
  std::map<std::uint32_t, std::function<void(std::uint32_t)>> pending;
  std::map<std::uint32_t, Response> ended;
  std::uint32_t lastHandle = 0;

  // Handed from the GUI thread to the worker.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> toStart;
  std::vector<std::uint32_t> toCancel;
  CURLM* multi = nullptr;
};

void RunTransfers(Client& client);

Client& TheClient() {
  // Lives as long as the process, like the socket table; so does its worker,
  // which waits in libcurl while no request runs.
  static Client* client = [] {
    InitOnce();
    auto* c = new Client;
    c->receiver = new QObject;
    c->multi = curl_multi_init();
    std::thread([c] { RunTransfers(*c); }).detach();
    return c;
  }();
  return *client;
}

// On the GUI thread: the request's end, unless it has been cancelled meanwhile.
void Ended(std::uint32_t handle, Response response) {
  Client& client = TheClient();
  auto it = client.pending.find(handle);
  if (it == client.pending.end()) return;
  std::function<void(std::uint32_t)> onEnd = std::move(it->second);
  client.pending.erase(it);
  client.ended[handle] = std::move(response);
  if (onEnd) onEnd(handle);
}

void PostEnd(Client& client, std::uint32_t handle, Response response) {
  auto shared = std::make_shared<Response>(std::move(response));
  QMetaObject::invokeMethod(
      client.receiver, [handle, shared] { Ended(handle, std::move(*shared)); }, Qt::QueuedConnection);
}

size_t KeepBody(char* data, size_t size, size_t count, void* arg) {
  std::string& kept = static_cast<Transfer*>(arg)->response.body;
  const size_t bytes = size * count;
  if (kept.size() < kBodyLimit) kept.append(data, std::min(bytes, kBodyLimit - kept.size()));
  return bytes;  // the rest is read and dropped
}

// Retry-After as delay seconds or an HTTP date (IMF-fixdate, or the obsolete
// RFC 850 and asctime forms, which curl_getdate reads), counted from now; -1
// when it is neither.
std::int64_t RetryAfterSeconds(std::string_view value, std::time_t now) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.empty()) return -1;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (value.size() > 12) return -1;
    return std::stoll(std::string(value));
  }
  const std::time_t when = curl_getdate(std::string(value).c_str(), nullptr);
  if (when == -1) return -1;
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(when) - static_cast<std::int64_t>(now));
}

// The response of a transfer that libcurl has ended with code. An answer
// counts only when the transfer ended whole, whatever its status.
Response Finish(Transfer& t, CURLcode code) {
  Response response = std::move(t.response);
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK && status > 0) {
    response.status = static_cast<int>(status);
    curl_header* location = nullptr;
    if (curl_easy_header(t.easy, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK) {
      response.location = location->value;
    }
    curl_header* retryAfter = nullptr;
    if (curl_easy_header(t.easy, "Retry-After", 0, CURLH_HEADER, -1, &retryAfter) == CURLHE_OK) {
      response.retryAfterSeconds = RetryAfterSeconds(retryAfter->value, std::time(nullptr));
    }
    return response;
  }
  if (code == CURLE_OK) {
    response.error = "the server's answer is no HTTP";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.timedOut = true;
    response.error = "no answer within " + std::to_string((t.timeoutMs + 999) / 1000) + " s";
  } else if (t.tls.pinRefused) {
    response.error = tls::certificate_text::PinMismatch(t.tls.presented);
  } else if (!t.tls.setupError.empty()) {
    response.error = "TLS: " + t.tls.setupError;
  } else if (code == CURLE_PEER_FAILED_VERIFICATION) {
    response.error = "TLS: " + CertificateProblem(t.easy, t.tls);
  } else {
    response.error = TransferProblem(t.easy, code, status > 0);
  }
  response.status = 0;
  response.location.clear();
  response.body.clear();
  return response;
}

// The worker: adds the started transfers, drops the cancelled ones, drives
// them all and hands each one's end to the GUI thread.
void RunTransfers(Client& client) {
  std::map<std::uint32_t, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> starts;
    std::vector<std::uint32_t> cancels;
    {
      std::lock_guard<std::mutex> lock(client.mutex);
      starts.swap(client.toStart);
      cancels.swap(client.toCancel);
    }
    for (std::unique_ptr<Transfer>& t : starts) {
      if (curl_multi_add_handle(client.multi, t->easy) != CURLM_OK) {
        Response response;
        response.error = "request failed: the transfer cannot be started";
        PostEnd(client, t->handle, std::move(response));
        continue;
      }
      const std::uint32_t handle = t->handle;
      running[handle] = std::move(t);
    }
    for (std::uint32_t handle : cancels) {
      auto it = running.find(handle);
      if (it == running.end()) continue;
      curl_multi_remove_handle(client.multi, it->second->easy);  // closes its connection
      running.erase(it);
    }
    int active = 0;
    curl_multi_perform(client.multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(client.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      Transfer* t = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      Response response = Finish(*t, code);
      const std::uint32_t handle = t->handle;
      curl_multi_remove_handle(client.multi, easy);
      running.erase(handle);
      PostEnd(client, handle, std::move(response));
    }
    // Woken by curl_multi_wakeup when a request starts or is cancelled, and
    // sooner when a running transfer's own timer is due.
    curl_multi_poll(client.multi, nullptr, 0, running.empty() ? 60000 : 1000, nullptr);
  }
}

// The request's method and body as libcurl takes them.
void SetMethod(CURL* easy, const Request& request) {
  const std::string& method = request.method;
  if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (!request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

// The request's own headers (a header of libcurl's own of the same name gives
// way), without the "Expect: 100-continue" that libcurl adds to a large body.
curl_slist* HeaderList(const Request& request) {
  curl_slist* list = nullptr;
  bool expect = false;
  for (const Header& h : request.headers) {
    expect = expect || curl_strequal(h.name.c_str(), "Expect");
    // "Name;" is libcurl's way to send a header with no value ("Name:" removes it).
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    if (curl_slist* more = curl_slist_append(list, line.c_str())) list = more;
  }
  if (!expect) {
    if (curl_slist* more = curl_slist_append(list, "Expect:")) list = more;
  }
  return list;
}

}  // namespace

std::uint32_t Send(const Request& request, const std::string& pin, std::function<void(std::uint32_t)> onEnd) {
  Client& client = TheClient();
  std::uint32_t handle = ++client.lastHandle;
  if (handle == 0) handle = ++client.lastHandle;
  client.pending[handle] = std::move(onEnd);

  const Target target = ParseTarget(request.url);
  std::string refused = target.error;
  if (refused.empty() && !request.pinnedSha256.empty() && pin.empty()) refused = tls::certificate_text::kBadPin;
  auto t = std::make_unique<Transfer>();
  if (refused.empty() && (t->easy = curl_easy_init()) == nullptr) refused = "request failed: out of memory";
  if (!refused.empty()) {
    Response response;
    response.error = refused;  // nothing has been sent
    PostEnd(client, handle, std::move(response));
    return handle;
  }
  t->handle = handle;
  t->timeoutMs = request.timeoutMs;
  t->tls = MakeTlsCheck(target.host, pin);
  t->headers = HeaderList(request);
  SetCommonOptions(t->easy, request.url, request.timeoutMs);
  SetTlsOptions(t->easy, &t->tls);
  SetMethod(t->easy, request);
  curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
  curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &KeepBody);
  curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
  {
    std::lock_guard<std::mutex> lock(client.mutex);
    client.toStart.push_back(std::move(t));
  }
  curl_multi_wakeup(client.multi);
  return handle;
}

std::optional<Response> TakeResponse(std::uint32_t handle) {
  Client& client = TheClient();
  auto it = client.ended.find(handle);
  if (it == client.ended.end()) return std::nullopt;
  Response response = std::move(it->second);
  client.ended.erase(it);
  return response;
}

void Cancel(std::uint32_t handle) {
  Client& client = TheClient();
  client.ended.erase(handle);
  if (client.pending.erase(handle) == 0) return;
  {
    std::lock_guard<std::mutex> lock(client.mutex);
    client.toCancel.push_back(handle);
  }
  curl_multi_wakeup(client.multi);
}

}  // namespace platform::http::curl
