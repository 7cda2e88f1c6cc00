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

}  // namespace

FtpServer::FtpServer(const Account& account)
    : process_("ftp_server.py", [&] {
        std::vector<std::string> args{MakePub(home_), state_.file("commands"), account.user, account.password};
        if (account.noPassword) args.push_back("--no-password");
        return args;
      }()) {}

std::string FtpServer::File(const std::string& name) const { return ReadFile(home_.file("pub/" + name)); }

bool FtpServer::Exists(const std::string& name) const { return std::filesystem::exists(home_.file("pub/" + name)); }

std::vector<std::string> FtpServer::UploadedFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home_.file("pub"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FtpServer::Commands() const {
  std::vector<std::string> verbs;
  std::istringstream in(ReadFile(state_.file("commands")));
  for (std::string line; std::getline(in, line);) verbs.push_back(line);
  return verbs;
}

}  // namespace tests
