#include "support/oauth_server.h"

#include <sstream>

namespace tests {

namespace {

std::vector<std::string> Arguments(const std::string& out, const OAuthServer::Options& o) {
  std::vector<std::string> args{out, "--access", o.accessToken, "--expires", std::to_string(o.expiresIn)};
  if (!o.refreshToken.empty()) args.insert(args.end(), {"--refresh", o.refreshToken});
  if (o.revoked) args.push_back("--revoked");
  if (o.pending > 0) args.insert(args.end(), {"--pending", std::to_string(o.pending)});
  if (o.slowDown) args.push_back("--slow-down");
  return args;
}

}  // namespace

OAuthServer::OAuthServer(const Options& options) : process_("oauth_server.py", Arguments(out_.path(), options)) {}

std::string OAuthServer::Url(const std::string& path) const { return "http://" + process_.address() + path; }

std::vector<std::string> OAuthServer::Events() const {
  std::vector<std::string> events;
  std::istringstream in(ReadFile(out_.file("events")));
  for (std::string line; std::getline(in, line);) events.push_back(line);
  return events;
}

std::vector<std::string> OAuthServer::EventsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& e : Events()) {
    if (e.rfind(prefix, 0) == 0) found.push_back(e);
  }
  return found;
}

}  // namespace tests
