#include "support/ftp_server.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace tests {
namespace {

std::string MakePub(const TempDir& home) {
  std::filesystem::create_directory(home.file("pub"));
  return home.path();
}

std::vector<std::string> Arguments(const std::string& home, const std::string& state,
                                   const FtpServer::Options& o) {
  std::vector<std::string> args{home, state + "/commands", o.account.user, o.account.password,
                                "--events", state + "/events"};
  if (o.account.noPassword) args.push_back("--no-password");
  if (o.ipv6) args.push_back("--ipv6");
  if (!o.certFile.empty()) args.insert(args.end(), {"--cert", o.certFile, "--key", o.keyFile});
  if (o.implicitTls) args.push_back("--implicit");
  if (o.requireReuse) args.push_back("--require-reuse");
  if (o.noEpsv) args.push_back("--no-epsv");
  if (!o.pasvAddress.empty()) args.insert(args.end(), {"--pasv-address", o.pasvAddress});
  return args;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

FtpServer::FtpServer(const Account& account) : FtpServer([&] {
    Options o;
    o.account = account;
    return o;
  }()) {}

FtpServer::FtpServer(const Options& options)
    : process_("ftp_server.py", Arguments(MakePub(home_), state_.path(), options),
               options.ipv6 ? "::1" : "127.0.0.1") {}

std::vector<std::string> FtpServer::Events() const { return Lines(ReadFile(state_.file("events"))); }

std::string FtpServer::File(const std::string& name) const { return ReadFile(home_.file("pub/" + name)); }

bool FtpServer::Exists(const std::string& name) const { return std::filesystem::exists(home_.file("pub/" + name)); }

void FtpServer::Put(const std::string& name, const std::string& bytes) const {
  WriteFile(home_.file("pub/" + name), bytes);
}

std::vector<std::string> FtpServer::UploadedFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home_.file("pub"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FtpServer::Commands() const { return Lines(ReadFile(state_.file("commands"))); }

}  // namespace tests
