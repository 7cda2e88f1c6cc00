#include "support/smtp_server.h"

#include <filesystem>
#include <sstream>

namespace tests {

namespace {

std::vector<std::string> Arguments(const std::string& out, const SmtpServer::Options& o) {
  std::vector<std::string> args{out};
  if (!o.certFile.empty()) args.insert(args.end(), {"--cert", o.certFile, "--key", o.keyFile});
  if (o.requireStartTls) args.push_back("--require-starttls");
  if (o.implicitTls) args.push_back("--implicit");
  if (!o.user.empty() && o.bearerToken.empty()) args.insert(args.end(), {"--auth", o.user + ":" + o.password});
  for (const std::string& m : o.excluded) args.insert(args.end(), {"--exclude", m});
  if (o.ipv6) args.push_back("--ipv6");
  if (o.pipelining) args.push_back("--pipelining");
  if (!o.bearerToken.empty()) args.insert(args.end(), {"--bearer", o.user + ":" + o.bearerToken});
  return args;
}

}  // namespace

SmtpServer::SmtpServer() : SmtpServer(Options{}) {}

SmtpServer::SmtpServer(const Options& options)
    : process_("smtp_server.py", Arguments(out_.path(), options), options.ipv6 ? "::1" : "127.0.0.1") {}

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
    mail.auth = ReadFile(base + ".auth");
    mail.tls = ReadFile(base + ".tls") == "yes";
    mail.mechanism = ReadFile(base + ".mech");
    mails.push_back(std::move(mail));
  }
  return mails;
}

}  // namespace tests
