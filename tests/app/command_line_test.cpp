// The program's command line, run as real processes: the options, the settings
// directory, and the one-shot transfer's output and exit status against real
// and scripted servers on loopback, with no display in the child's environment;
// and the same request taken over by a resident instance of the directory.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "notify/run/console_host.h"
#include "platform/instance.h"
#include "res/version.h"
#include "settings/password_form.h"
#include "support/ftp_server.h"
#include "support/http_server.h"
#include "support/modal.h"
#include "support/program_instance.h"
#include "support/server_process.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"
#include "support/test_ca.h"

namespace {

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// The child's environment: no display of any kind, and no platform chosen for it.
QProcessEnvironment HeadlessEnvironment(const tests::TempDir& runtime, const std::string& config) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config));
  return env;
}

class Command {
 public:
  Command(const std::vector<std::string>& args, const std::string& cwd, const tests::TempDir& runtime,
          const std::string& config, const std::string& program = tests::ProgramPath()) {
    process_.setProcessEnvironment(HeadlessEnvironment(runtime, config));
    process_.setWorkingDirectory(QString::fromStdString(cwd));
    QStringList list;
    for (const std::string& arg : args) list << QString::fromStdString(arg);
    process_.start(QString::fromStdString(program), list);
    process_.waitForStarted(5000);
  }
  ~Command() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // Its output so far.
  std::string Out() {
    out_ += process_.readAllStandardOutput().toStdString();
    return out_;
  }
  Outcome Wait(int ms = 60000) {
    Outcome outcome;
    if (!process_.waitForFinished(ms)) return outcome;  // -1: it did not end
    outcome.code = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    outcome.out = Out();
    outcome.err = process_.readAllStandardError().toStdString();
    return outcome;
  }

 private:
  QProcess process_;
  std::string out_;
};

// A settings directory with its own runtime and configuration directories.
struct Place {
  tests::TempDir runtime, config, work;

  Outcome Run(const std::vector<std::string>& args) { return Run(args, work.path()); }
  Outcome Run(const std::vector<std::string>& args, const std::string& cwd) {
    return Command(args, cwd, runtime, config.path()).Wait();
  }
  void Settings(const std::string& ini) { tests::WriteFile(work.file("TAVEK.INI"), ini); }
};

std::string FtpSettings(const std::string& server, const std::string& password = "s3cret") {
  return "[FTP Option]\r\nFTP Check=1\r\nServer address=" + server + "\r\nAccount=alice\r\nPassword=" +
         ScrambleText(password) + "\r\nTrancefer directory=pub\r\nHTML filename=page.htm\r\n";
}

std::string MailSettings(const std::string& server) {
  return "[Mail Option]\r\nMail Check=1\r\nMail server address=" + server +
         "\r\nMail text filename=mail.txt\r\nMail From=alice@example.jp\r\n";
}

void WriteTemplates(const tests::TempDir& work) {
  tests::WriteFile(work.file("page.htm"), "<p>%IPADDRESS%</p>\r\n");
  tests::WriteFile(work.file("mail.txt"), "Subject: address\r\n\r\nNow %IPADDRESS%\r\n");
  tests::WriteFile(work.file("MAIL.LST"), "a@example.jp\r\nb@example.jp\r\n");
}

// Every line of a run's output begins with the time.
void ExpectTimedLines(const std::string& out) {
  ASSERT_FALSE(out.empty());
  const std::regex timed("^\\d\\d:\\d\\d:\\d\\d .*");
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "a line without its end: " << out.substr(start);
    const std::string line = out.substr(start, end - start);
    EXPECT_TRUE(std::regex_match(line, timed)) << line;
    start = end + 1;
  }
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether the machine has an active IPv4 address other than loopback.
bool MachineHasAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr != nullptr && a->ifa_addr->sa_family == AF_INET && (a->ifa_flags & IFF_UP) != 0 &&
        (a->ifa_flags & IFF_LOOPBACK) == 0) {
      found = true;
    }
  }
  freeifaddrs(list);
  return found;
}

TEST(CommandLine, HelpAndVersionPrintOnStdoutAndEndWithZero) {
  Place place;
  const Outcome version = place.Run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string(kVersionLine) + "\n");
  const Outcome help = place.Run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* part : {"--dir DIR", "--desktop", "--transfer start|end", "--address ADDR", "--version"}) {
    EXPECT_TRUE(Contains(help.out, part)) << part;
  }
  // What --transfer does beside a running copy, said to its end.
  EXPECT_TRUE(Contains(help.out, "when the program already runs for the same settings,\n"
                                 "                       that copy sends it and its log is printed here\n"))
      << help.out;
  // Every exit status of the one-shot transfer is named.
  for (const int status : {EXIT_TRANSFER_DONE, EXIT_FTP_FAILED, EXIT_MAIL_FAILED, EXIT_BOTH_FAILED,
                           EXIT_SERVER_NOT_FOUND, EXIT_CANCELLED, EXIT_NOTHING_SENT, EXIT_BUSY, EXIT_NO_ANSWER,
                           EXIT_URL_FAILED, EXIT_USAGE, EXIT_SETTINGS}) {
    EXPECT_TRUE(std::regex_search(help.out, std::regex("(^|  )" + std::to_string(status) + " [A-Za-z]"))) << status;
  }
  EXPECT_EQ(help.err, "");
}

TEST(CommandLine, BadUsageEndsWith64AndAMessageOnStderr) {
  Place place;
  tests::WriteFile(place.work.file("plain"), "");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--transfer"}, "needs a value"},
      {{"--transfer", "middle"}, "start or end"},
      {{"--version=1"}, "takes no value"},
      {{"--dir", place.work.file("missing"), "--transfer", "start"}, "No such file or directory"},
      {{"--dir", place.work.file("plain")}, "Not a directory"},
      {{"--dir", place.work.path(), "--desktop"}, "exclude each other"},
      {{"--address", "192.0.2.1"}, "for --transfer only"},
      {{"--transfer", "start", "--address", "192.0.2.300"}, "IPv4 address"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = place.Run(c.args);
    EXPECT_EQ(outcome.code, 64) << c.args[0];
    EXPECT_TRUE(Contains(outcome.err, c.message)) << outcome.err;
    EXPECT_TRUE(Contains(outcome.err, "--help")) << outcome.err;
    EXPECT_EQ(outcome.out, "") << c.args[0];
  }
}

// The one-shot runs against real servers: the result is the exit status, and
// the log and the status words are on stdout, each line with its time.
TEST(CommandLine, TheOneShotTransfersExitStatusSaysItsResult) {
  tests::FtpServer ftp;
  tests::SmtpServer smtp;
  tests::ScriptedServer refusingMail("smtp_rcpt_refused");
  tests::ScriptedServer refusingMailToo("smtp_rcpt_refused");
  tests::ScriptedServer silent("silent");
  tests::SmtpServer smtpWithoutLogin;
  struct Case {
    const char* name;
    std::string ini;
    int code;
    const char* status;
  };
  const Case cases[] = {
      {"ftp and mail sent", FtpSettings(ftp.address()) + MailSettings(smtp.address()), 0, "転送成功"},
      {"ftp login refused", FtpSettings(ftp.address(), "wrong"), 1, "FTP異常終了"},
      {"mail refused", MailSettings(refusingMail.address()), 2, "ﾒｰﾙ異常終了"},
      {"both refused", FtpSettings(ftp.address(), "wrong") + MailSettings(refusingMailToo.address()), 3,
       "FTP&ﾒｰﾙ異常終了"},
      {"silent server, time-out", FtpSettings(silent.address()) + "[Others Option]\r\nTimeout=1\r\n", 5, "転送ｷｬﾝｾﾙ"},
      {"nothing set up", "", 6, ""},
      // A mail password that cannot be read matters only for a login.
      {"unreadable mail password, no login", MailSettings(smtpWithoutLogin.address()) + "Mail Password=!damaged\r\n", 0,
       "転送成功"},
      {"unreadable mail password, login", MailSettings(smtp.address()) + "Mail Password=!damaged\r\nMail Auth=1\r\n",
       65, ""},
  };
  for (const Case& c : cases) {
    Place place;
    WriteTemplates(place.work);
    place.Settings(c.ini);
    const Outcome outcome = place.Run({"--transfer", "start", "--address", "192.0.2.7"});
    EXPECT_EQ(outcome.code, c.code) << c.name << "\n" << outcome.out << outcome.err;
    if (c.code != 6 && c.code != 65) {
      ExpectTimedLines(outcome.out);
      EXPECT_TRUE(Contains(outcome.out, c.status)) << c.name << "\n" << outcome.out;
    } else {
      EXPECT_EQ(outcome.out, "") << c.name;
    }
  }
  EXPECT_EQ(smtpWithoutLogin.Mails().size(), 1u);
  // Nothing set up says so, with the settings file it read.
  {
    Place place;
    place.Settings("");
    const Outcome outcome = place.Run({"--transfer", "start", "--address", "192.0.2.7"});
    EXPECT_EQ(outcome.code, 6);
    EXPECT_TRUE(Contains(outcome.err, "tavek: nothing is set up to send: FTP transfer, mail and URL updates are all off in "))
        << outcome.err;
    EXPECT_TRUE(Contains(outcome.err, "/TAVEK.INI\n")) << outcome.err;
  }
  // What the successful run sent carries the address it was given.
  ASSERT_FALSE(ftp.UploadedFiles().empty());
  EXPECT_TRUE(Contains(ftp.File(ftp.UploadedFiles().front()), "<p>192.0.2.7</p>"));
  ASSERT_EQ(smtp.Mails().size(), 1u);
  EXPECT_TRUE(Contains(smtp.Mails()[0].text, "Now 192.0.2.7")) << smtp.Mails()[0].text;
}

// Without --address the run publishes the address at position "Adapter NO" of
// the machine's own-name lookup; a machine without one has nothing to publish.
// A program without its modules (a copy elsewhere, none installed) still
// runs: a mail that needs TLS fails, and so does a URL update (HTTP) while the
// upload of the same run goes out; the module that is missing is named on
// standard error, and the run ends with the failure of what needed it.
TEST(CommandLine, AMissingModuleFailsOnlyWhatNeedsIt) {
  if (std::filesystem::exists(TAVEK_MODULE_DIR)) GTEST_SKIP() << "modules are installed in " << TAVEK_MODULE_DIR;
  tests::SmtpServer::Options options;
  options.certFile = tests::TestCa::Shared().localhost().cert;
  options.keyFile = tests::TestCa::Shared().localhost().key;
  tests::SmtpServer smtp(options);
  tests::TempDir bin;
  const std::string program = tests::CopyProgramAs(bin, "tavek");
  Place place;
  WriteTemplates(place.work);
  place.Settings(MailSettings(smtp.address()) + "Mail Security=1\r\n");
  const Outcome outcome =
      Command({"--transfer", "start", "--address", "192.0.2.7"}, place.work.path(), place.runtime, place.config.path(),
              program)
          .Wait();
  EXPECT_EQ(outcome.code, 2) << outcome.out << outcome.err;
  EXPECT_TRUE(Contains(outcome.out, "TLS could not be started: TLS is not available: its module is not installed!!"))
      << outcome.out;
  EXPECT_TRUE(Contains(outcome.err, "libtavek-tls.so")) << outcome.err;
  EXPECT_TRUE(smtp.Mails().empty());

  tests::FtpServer ftp;
  tests::HttpServer http({"200:good"});
  place.Settings(FtpSettings(ftp.address()) + "[URL Option]\r\nURL Check=1\r\n");
  tests::WriteFile(place.work.file("UPDATE.LST"), http.base() + "/nic/update?myip=%IPADDRESS%\r\n");
  const Outcome update =
      Command({"--transfer", "start", "--address", "192.0.2.7"}, place.work.path(), place.runtime, place.config.path(),
              program)
          .Wait();
  EXPECT_EQ(update.code, 9) << update.out << update.err;
  EXPECT_TRUE(Contains(update.out, "URL update failed!! " + http.base() +
                                       "/nic/update?myip=192.0.2.7 (HTTP is not available: its module is not installed)"))
      << update.out;
  EXPECT_TRUE(Contains(update.err, "libtavek-http.so")) << update.err;
  EXPECT_FALSE(ftp.UploadedFiles().empty());

  // The router questions, in a network of the command's own (unshare(1)): had
  // the module been there, nothing would have gone beyond it.
  if (std::system("unshare -n true 2>/dev/null") != 0) GTEST_SKIP() << "no network namespace may be made here";
  place.Settings(FtpSettings(ftp.address()) +
                 "[Others Option]\r\nAddress Source=1\r\nPublic Address Methods=upnp;natpmp\r\n");
  const std::size_t uploaded = ftp.UploadedFiles().size();
  const Outcome router =
      Command({"-n", program, "--transfer", "start"}, place.work.path(), place.runtime, place.config.path(),
              "/usr/bin/unshare")
          .Wait();
  EXPECT_NE(router.code, 0) << router.out << router.err;
  for (const char* method : {"upnp", "natpmp"}) {
    EXPECT_TRUE(Contains(router.out, std::string("Public address: ") + method +
                                         " failed: the router cannot be asked: its module is not installed."))
        << router.out;
  }
  EXPECT_TRUE(Contains(router.err, "libtavek-router.so")) << router.err;
  EXPECT_EQ(ftp.UploadedFiles().size(), uploaded);
}

TEST(CommandLine, TheOneShotLooksUpTheOwnAddressAsTheWindowDoes) {
  tests::FtpServer ftp;
  Place place;
  WriteTemplates(place.work);
  place.Settings(FtpSettings(ftp.address()));
  const Outcome outcome = place.Run({"--transfer", "start"});
  if (MachineHasAddress()) {
    EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    ASSERT_FALSE(ftp.UploadedFiles().empty());
    const std::string page = ftp.File(ftp.UploadedFiles().front());
    EXPECT_TRUE(std::regex_search(page, std::regex("<p>\\d+\\.\\d+\\.\\d+\\.\\d+</p>"))) << page;
    EXPECT_FALSE(Contains(page, "127.0.0.1")) << page;
  } else {
    EXPECT_EQ(outcome.code, 6) << outcome.out << outcome.err;
    EXPECT_TRUE(Contains(outcome.out, "IPｱﾄﾞﾚｽ不正")) << outcome.out;
    EXPECT_TRUE(ftp.UploadedFiles().empty());
  }
  // Past the end of the list there is no address: nothing goes out.
  place.Settings(FtpSettings(ftp.address()) + "[Others Option]\r\nAdapter NO=40\r\n");
  const std::size_t uploads = ftp.UploadedFiles().size();
  const Outcome beyond = place.Run({"--transfer", "end"});
  EXPECT_EQ(beyond.code, 6) << beyond.out << beyond.err;
  EXPECT_EQ(ftp.UploadedFiles().size(), uploads);
}

// The settings of --dir, of the desktop's place, or of the current directory.
TEST(CommandLine, TheSettingsComeFromTheDirectoryTheCommandNames) {
  tests::ScriptedServer refusing("refuse_and_close");
  Place place;
  tests::TempDir elsewhere;
  WriteTemplates(elsewhere);
  tests::WriteFile(elsewhere.file("TAVEK.INI"), FtpSettings(refusing.address()));
  // The current directory has no settings: nothing to send.
  EXPECT_EQ(place.Run({"--transfer", "start", "--address", "192.0.2.7"}).code, 6);
  EXPECT_EQ(place.Run({"--dir", elsewhere.path(), "--transfer", "start", "--address", "192.0.2.7"}).code, 1);
  EXPECT_EQ(place.Run({"--dir=" + elsewhere.path(), "--transfer=start", "--address=192.0.2.7"}).code, 1);

  // From the desktop: $XDG_CONFIG_HOME/tavek, made private on the first start.
  const std::string desktop = place.config.file("tavek");
  EXPECT_EQ(place.Run({"--desktop", "--transfer", "start", "--address", "192.0.2.7"}).code, 6);
  struct stat st {};
  ASSERT_EQ(stat(desktop.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  WriteTemplates(place.config);
  std::filesystem::copy_file(elsewhere.file("TAVEK.INI"), desktop + "/TAVEK.INI");
  std::filesystem::copy_file(elsewhere.file("page.htm"), desktop + "/page.htm");
  EXPECT_EQ(place.Run({"--desktop", "--transfer", "start", "--address", "192.0.2.7"}).code, 1);

  // Settings that cannot be read are not the same as none.
  std::filesystem::create_directory(place.work.file("TAVEK.INI"));
  const Outcome unreadable = place.Run({"--transfer", "start", "--address", "192.0.2.7"});
  EXPECT_EQ(unreadable.code, 65);
  EXPECT_TRUE(Contains(unreadable.err, "TAVEK.INI")) << unreadable.err;
}

// While another process holds the directory's lock and takes no requests (a
// one-shot transfer), a second one-shot does not run: 7 at once.
TEST(CommandLine, ASecondOneShotOnTheSameDirectoryEndsAsBusy) {
  Place place;
  setenv("XDG_RUNTIME_DIR", place.runtime.path().c_str(), 1);
  platform::SingleInstance holder("tavek", place.work.path());
  ASSERT_TRUE(holder.Acquire());
  const Outcome outcome = place.Run({"--transfer", "start", "--address", "192.0.2.7"});
  EXPECT_EQ(outcome.code, 7);
  EXPECT_TRUE(Contains(outcome.err, "a transfer is in progress")) << outcome.err;
  // Another directory is not held.
  tests::TempDir other;
  EXPECT_EQ(place.Run({"--transfer", "start", "--address", "192.0.2.7"}, other.path()).code, 6);
}

// A resident instance for the directory runs the request as its button 1018
// would, sends its lines back and the result; a request while it runs is busy.
TEST(CommandLine, AResidentInstanceRunsTheRequestAndSendsBackItsLinesAndResult) {
  if (!MachineHasAddress()) GTEST_SKIP() << "the resident publishes the machine's own address; it has none";
  tests::FtpServer ftp;
  tests::ScriptedServer silent("silent");
  Place place;
  WriteTemplates(place.work);
  place.Settings(FtpSettings(ftp.address()));
  tests::ProgramInstance resident(tests::ProgramPath(), place.runtime, place.work);
  setenv("XDG_RUNTIME_DIR", place.runtime.path().c_str(), 1);
  const std::string socket = platform::SingleInstance("tavek", place.work.path()).SocketPath();
  ASSERT_TRUE(tests::WaitFor([&] { return std::filesystem::exists(socket); }, 20000));

  const Outcome sent = place.Run({"--transfer", "start"});
  EXPECT_EQ(sent.code, 0) << sent.out << sent.err;
  ExpectTimedLines(sent.out);
  EXPECT_TRUE(Contains(sent.out, "Starting FTP Connection.")) << sent.out;
  EXPECT_TRUE(Contains(sent.out, "転送成功")) << sent.out;
  // The lines come in the order the window shows them: each reply, then the
  // status word it brought, then the next reply.
  const auto at = [&](const char* text) { return sent.out.find(text); };
  EXPECT_LT(at("Starting FTP Connection."), at(" 220 ")) << sent.out;
  EXPECT_LT(at(" 220 "), at("FTP認証中")) << sent.out;
  EXPECT_LT(at("FTP認証中"), at(" 331 ")) << sent.out;
  EXPECT_LT(at(" 226 "), at("転送成功")) << sent.out;
  EXPECT_EQ(ftp.UploadedFiles().size(), 1u);
  EXPECT_TRUE(resident.Running());

  // Another directory's resident runs into a server that never answers; while
  // it waits, a second request is refused at once, and the first ends with the
  // resident's time-out.
  Place stalling;
  WriteTemplates(stalling.work);
  stalling.Settings(FtpSettings(silent.address()) + "HTML filename2=page.htm\r\n[Others Option]\r\nTimeout=3\r\n");
  tests::ProgramInstance stalled(tests::ProgramPath(), stalling.runtime, stalling.work);
  setenv("XDG_RUNTIME_DIR", stalling.runtime.path().c_str(), 1);
  const std::string stalledSocket = platform::SingleInstance("tavek", stalling.work.path()).SocketPath();
  ASSERT_TRUE(tests::WaitFor([&] { return std::filesystem::exists(stalledSocket); }, 20000));
  Command first({"--transfer", "end"}, stalling.work.path(), stalling.runtime, stalling.config.path());
  ASSERT_TRUE(tests::WaitFor([&] { return Contains(first.Out(), "Starting FTP Connection."); }, 20000))
      << first.Out();
  const Outcome busy = stalling.Run({"--transfer", "start"});
  EXPECT_EQ(busy.code, 7);
  EXPECT_TRUE(Contains(busy.err, "a transfer is in progress")) << busy.err;
  const Outcome timedOut = first.Wait();
  EXPECT_EQ(timedOut.code, 5) << timedOut.out << timedOut.err;
  EXPECT_TRUE(Contains(timedOut.out, "転送ｷｬﾝｾﾙ")) << timedOut.out;
  EXPECT_TRUE(stalled.Running());
}

// The language of the one-shot's words: "Language" 0 follows the locale, 2 is
// English whatever the locale, and a file without the key stays Japanese. The
// log lines are English in both; --help is English.
TEST(CommandLine, TheOneShotSpeaksTheLanguageOfItsSettings) {
  tests::FtpServer ftp;
  struct Case {
    const char* locale;
    const char* language;  // the key's line, or none
    const char* sent;
    const char* refused;
  };
  const Case cases[] = {
      {"en_US.UTF-8", "Language=0\r\n", "Sent", "FTP failed"},
      {"C", "Language=0\r\n", "Sent", "FTP failed"},
      {"ja_JP.UTF-8", "Language=2\r\n", "Sent", "FTP failed"},
      {"ja_JP.UTF-8", "Language=0\r\n", "転送成功", "FTP異常終了"},
      {"en_US.UTF-8", "", "転送成功", "FTP異常終了"},
  };
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved ? saved : "";
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    for (const bool good : {true, false}) {
      Place place;
      WriteTemplates(place.work);
      place.Settings(FtpSettings(ftp.address(), good ? "s3cret" : "wrong") + "[Others Option]\r\n" + c.language);
      const Outcome outcome = place.Run({"--transfer", "start", "--address", "192.0.2.7"});
      EXPECT_EQ(outcome.code, good ? 0 : 1) << c.locale << " " << c.language << outcome.out;
      EXPECT_TRUE(Contains(outcome.out, good ? c.sent : c.refused)) << c.locale << " " << c.language << outcome.out;
      EXPECT_TRUE(Contains(outcome.out, "Starting FTP Connection.")) << outcome.out;
      // English words only: nothing beyond ASCII in the whole output.
      if (std::string(c.sent) == "Sent") {
        EXPECT_TRUE(std::all_of(outcome.out.begin(), outcome.out.end(), [](char ch) { return (ch & 0x80) == 0; }))
            << outcome.out;
      }
    }
  }
  setenv("LC_ALL", "en_US.UTF-8", 1);
  Place place;
  const Outcome help = place.Run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(Contains(help.out, "--transfer start|end"));
  if (saved) {
    setenv("LC_ALL", before.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
