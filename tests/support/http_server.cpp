#include "support/http_server.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tests {

namespace {

std::vector<std::string> Arguments(const std::vector<std::string>& answers, const std::string& cert,
                                   const std::string& key, bool keepAlive) {
  std::vector<std::string> args;
  if (keepAlive) args.push_back("--keep-alive");
  if (!cert.empty()) args.insert(args.end(), {"--tls", cert, key});
  args.insert(args.end(), answers.begin(), answers.end());
  return args;
}

}  // namespace

HttpServer::HttpServer(const std::vector<std::string>& answers, const std::string& cert, const std::string& key,
                       bool keepAlive)
    : ServerProcess("http_server.py", Arguments(answers, cert, key, keepAlive)),
      base_((cert.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port())) {}

std::vector<RecordedRequest> HttpServer::Requests(int timeoutMs) {
  std::vector<RecordedRequest> requests;
  for (const std::string& line : Transcript(timeoutMs)) {
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    RecordedRequest r;
    r.method = o["method"].toString().toStdString();
    r.path = o["path"].toString().toStdString();
    r.body = o["body"].toString().toStdString();
    const QJsonObject headers = o["headers"].toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
      r.headers[it.key().toStdString()] = it.value().toString().toStdString();
    }
    requests.push_back(std::move(r));
  }
  return requests;
}

}  // namespace tests
