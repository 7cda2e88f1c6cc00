// tests/support/http_server.py: an HTTP or HTTPS server on loopback that
// answers as the test says and records the requests it got.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/server_process.h"

namespace tests {

struct RecordedRequest {
  std::string method;
  std::string path;                            // with its query
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class HttpServer : public ServerProcess {
 public:
  // answers: "200:good 192.0.2.7", "stall", "redirect:https://...", "raw:..."
  // (http_server.py says how). With cert and key the server speaks HTTPS; with
  // keepAlive a connection may carry several requests.
  explicit HttpServer(const std::vector<std::string>& answers, const std::string& cert = "",
                      const std::string& key = "", bool keepAlive = false);

  // "http://127.0.0.1:port" or "https://127.0.0.1:port".
  std::string base() const { return base_; }
  // The requests, once the server has given its last answer and ended.
  std::vector<RecordedRequest> Requests(int timeoutMs = 30000);

 private:
  std::string base_;
};

}  // namespace tests
