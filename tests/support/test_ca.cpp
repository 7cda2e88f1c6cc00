#include "support/test_ca.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace tests {
namespace {

// The configuration of every openssl run: the CA's database for "openssl ca"
// and the extensions of each kind of certificate.
std::string Config(const std::string& dir) {
  return "[ca]\n"
         "default_ca = test_ca\n"
         "[test_ca]\n"
         "database = " + dir + "/index.txt\n"
         "new_certs_dir = " + dir + "/issued\n"
         "serial = " + dir + "/serial\n"
         "certificate = " + dir + "/ca.pem\n"
         "private_key = " + dir + "/ca.key\n"
         "default_md = sha256\n"
         "policy = any_name\n"
         "unique_subject = no\n"
         "email_in_dn = no\n"
         "[any_name]\n"
         "commonName = supplied\n"
         "[req]\n"
         "distinguished_name = dn\n"
         "[dn]\n"
         "[ca_ext]\n"
         "basicConstraints = critical,CA:TRUE\n"
         "keyUsage = critical,keyCertSign,cRLSign\n"
         "subjectKeyIdentifier = hash\n"
         "[localhost_ext]\n"
         "basicConstraints = CA:FALSE\n"
         "keyUsage = critical,digitalSignature\n"
         "extendedKeyUsage = serverAuth\n"
         "subjectAltName = DNS:localhost,IP:127.0.0.1\n"
         "[other_ext]\n"
         "basicConstraints = CA:FALSE\n"
         "keyUsage = critical,digitalSignature\n"
         "extendedKeyUsage = serverAuth\n"
         "subjectAltName = DNS:other.example\n";
}

// Runs openssl with args; its output, or a test failure.
std::string OpenSsl(const std::string& config, const std::vector<std::string>& args) {
  QProcess p;
  QStringList arguments;
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  // Every subcommand reads the configuration named here, not the system's.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("OPENSSL_CONF", QString::fromStdString(config));
  p.setProcessEnvironment(env);
  p.start("openssl", arguments);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(5000);
    }
    return {};
  }
  return p.readAllStandardOutput().toStdString();
}

std::string Fingerprint(const std::string& config, const std::string& cert) {
  // "sha256 Fingerprint=AB:CD:...\n"
  const std::string out = OpenSsl(config, {"x509", "-in", cert, "-noout", "-fingerprint", "-sha256"});
  const std::size_t eq = out.find('=');
  if (eq == std::string::npos) return {};
  std::string fp = out.substr(eq + 1);
  while (!fp.empty() && (fp.back() == '\n' || fp.back() == '\r')) fp.pop_back();
  return fp;
}

}  // namespace

const TestCa& TestCa::Shared() {
  static const TestCa ca;
  return ca;
}

TestCa::TestCa() {
  const std::string d = dir_.path();
  const std::string config = dir_.file("openssl.cnf");
  WriteFile(config, Config(d));
  WriteFile(dir_.file("index.txt"), "");
  WriteFile(dir_.file("serial"), "1000\n");
  std::filesystem::create_directory(dir_.file("issued"));

  const std::string caKey = dir_.file("ca.key");
  const std::string serverKey = dir_.file("server.key");
  for (const std::string& key : {caKey, serverKey}) {
    OpenSsl(config, {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key});
  }
  caFile_ = dir_.file("ca.pem");
  OpenSsl(config, {"req", "-config", config, "-x509", "-new", "-key", caKey, "-subj", "/CN=TAVEK Test CA",
                   "-days", "3650", "-extensions", "ca_ext", "-out", caFile_});

  // Server certificates signed by the CA; all share one key. openssl ca takes
  // their validity as -days, or as -startdate and -enddate.
  const auto issue = [&](const std::string& name, const std::string& cn, const std::string& extensions,
                         std::initializer_list<std::string> validity) {
    const std::string csr = dir_.file(name + ".csr");
    Certificate c{dir_.file(name + ".pem"), serverKey, {}};
    OpenSsl(config, {"req", "-config", config, "-new", "-key", serverKey, "-subj", "/CN=" + cn, "-out", csr});
    std::vector<std::string> args = {"ca", "-config", config, "-batch", "-notext", "-in", csr, "-out", c.cert,
                                     "-extensions", extensions};
    args.insert(args.end(), validity);
    OpenSsl(config, args);
    c.sha256 = Fingerprint(config, c.cert);
    return c;
  };
  localhost_ = issue("localhost", "localhost", "localhost_ext", {"-days", "3650"});
  otherName_ = issue("other", "other.example", "other_ext", {"-days", "3650"});
  commonNameOnly_ = issue("common-name", "localhost/CN=127.0.0.1", "other_ext", {"-days", "3650"});
  expired_ = issue("expired", "localhost", "localhost_ext", {"-startdate", "20200101000000Z", "-enddate",
                                                             "20200201000000Z"});

  selfSigned_ = Certificate{dir_.file("self.pem"), serverKey, {}};
  OpenSsl(config, {"req", "-config", config, "-x509", "-new", "-key", serverKey, "-subj", "/CN=localhost",
                   "-days", "3650", "-extensions", "localhost_ext", "-out", selfSigned_.cert});
  selfSigned_.sha256 = Fingerprint(config, selfSigned_.cert);
}

TrustedCa::TrustedCa(const TestCa& ca) {
  const char* before = std::getenv("TAVEK_TLS_CA_FILE");
  hadBefore_ = before != nullptr;
  if (hadBefore_) before_ = before;
  setenv("TAVEK_TLS_CA_FILE", ca.caFile().c_str(), 1);
}

TrustedCa::~TrustedCa() {
  if (hadBefore_) {
    setenv("TAVEK_TLS_CA_FILE", before_.c_str(), 1);
  } else {
    unsetenv("TAVEK_TLS_CA_FILE");
  }
}

}  // namespace tests
