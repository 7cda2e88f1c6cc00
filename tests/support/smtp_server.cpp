#include "support/smtp_server.h"

#include <filesystem>
#include <sstream>

namespace tests {

SmtpServer::SmtpServer() : process_("smtp_server.py", {out_.path()}) {}

std::vector<SmtpServer::Mail> SmtpServer::Mails() const {
  std::vector<Mail> mails;
  for (int n = 1; std::filesystem::exists(out_.file(std::to_string(n) + ".done")); ++n) {
    const std::string base = out_.file(std::to_string(n));
    Mail mail;
    mail.helo = ReadFile(base + ".helo");
    mail.from = ReadFile(base + ".from");
    std::istringstream rcpt(ReadFile(base + ".rcpt"));
    for (std::string line; std::getline(rcpt, line);) mail.to.push_back(line);
    mail.raw = ReadFile(base + ".raw");
    mail.text = ReadFile(base + ".text");
    mail.headers = ReadDecodedHeaders(ReadFile(base + ".headers"));
    mails.push_back(std::move(mail));
  }
  return mails;
}

}  // namespace tests
