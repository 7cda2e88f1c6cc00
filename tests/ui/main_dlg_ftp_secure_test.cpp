// Manual transfers from the main window with the advanced dialog's FTP
// settings: passive mode, explicit and implicit FTPS, an IPv6 server; against
// pyftpdlib on loopback with the tests' own CA.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "support/dialog_controls.h"
#include "support/ftp_server.h"
#include "support/modal.h"
#include "support/test_ca.h"
#include "support/transfer_window.h"
#include "ui/advanced_dlg.h"

namespace {

using tests::FtpServer;
using tests::TestCa;
using tests::TransferWindow;
using Lines = std::vector<std::string>;

// Sets the FTP group through the advanced dialog, as a user does.
void SetFtpOptions(TransferWindow& w, bool passive, int security, const std::string& pin) {
  tests::WhenModal<QWidget>([&](QWidget* d) {
    auto* box = tests::ControlById<QCheckBox>(d, CAdvancedDlg::IDD, 1080);
    if (box->isChecked() != passive) box->click();
    tests::ControlById<QComboBox>(d, CAdvancedDlg::IDD, 1081)->setCurrentIndex(security);
    tests::ControlById<QLineEdit>(d, CAdvancedDlg::IDD, 1082)->setText(QString::fromStdString(pin));
    tests::ClickButton(d, CAdvancedDlg::IDD, IDOK);
  });
  qobject_cast<QPushButton*>(w.dlg.GetDlgItem(1054).widget())->click();
}

TEST(FtpSecureUpload, UploadsFromTheMainWindowInEachMode) {
  const TestCa& ca = TestCa::Shared();
  tests::TrustedCa trusted(ca);
  FtpServer::Options ipv6;
  ipv6.ipv6 = true;
  FtpServer::Options explicitFtps;
  explicitFtps.certFile = ca.localhost().cert;
  explicitFtps.keyFile = ca.localhost().key;
  explicitFtps.requireReuse = true;
  FtpServer::Options implicitFtps = explicitFtps;
  implicitFtps.implicitTls = true;
  FtpServer::Options implicitIpv6 = implicitFtps;
  implicitIpv6.ipv6 = true;
  struct Case {
    const char* name;
    FtpServer::Options server;
    bool passive;
    int security;
    std::string pin;
    Lines commands;
  };
  const Case cases[] = {
      {"passive over IPv6", ipv6, true, 0, "", {"user", "pass", "cwd", "type", "epsv", "stor", "quit"}},
      {"explicit FTPS, passive", explicitFtps, true, 1, "",
       {"auth", "user", "pass", "pbsz", "prot", "cwd", "type", "epsv", "stor", "quit"}},
      {"implicit FTPS, active", implicitFtps, false, 2, "",
       {"user", "pass", "pbsz", "prot", "cwd", "type", "port", "stor", "quit"}},
      {"implicit FTPS over IPv6, pinned", implicitIpv6, true, 2, ca.localhost().sha256,
       {"user", "pass", "pbsz", "prot", "cwd", "type", "epsv", "stor", "quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpServer server(c.server);
    TransferWindow w;
    tests::WriteFile(w.cwd.file("a.html"), "<p>%IPADDRESS%</p>");
    w.SetFtp(server.address(), "a.html");
    SetFtpOptions(w, c.passive, c.security, c.pin);
    w.PressTransfer();
    ASSERT_TRUE(w.WaitUntilIdle());
    EXPECT_EQ(w.Status(), "転送成功") << w.Log();
    EXPECT_EQ(server.Commands(), c.commands);
    EXPECT_EQ(server.File("index.html"), "<p>" + std::string(TransferWindow::kAddress) + "</p>");
    EXPECT_EQ(w.Log().find("s3cret"), std::string::npos);
  }
}

}  // namespace
