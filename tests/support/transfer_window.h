// The main window set up for a transfer run in a private current directory: its
// own address comes from a fake adapter list (192.0.2.7), and the settings are
// typed into its controls as a user does. The run is driven through button 1018
// and the window's messages; when the object goes, whatever the run left open
// is closed and the run state is idle again.
#pragma once

#include <functional>
#include <string>

#include "notify/session/ftp_session.h"
#include "notify/session/smtp_session.h"
#include "support/fake_adapters.h"
#include "support/temp_dir.h"
#include "support/when_blocking.h"
#include "ui/main_dlg.h"

namespace tests {

class TransferWindow {
 public:
  static constexpr const char* kAddress = "192.0.2.7";

  TransferWindow();
  ~TransferWindow();

  // FTP on, with the server setting ("127.0.0.1:port"), account, password,
  // directory and the start HTML list.
  void SetFtp(const std::string& server, const std::string& html, const std::string& account = "alice",
              const std::string& password = "s3cret", const std::string& dir = "pub");
  // Mail on, with the server setting and the start mail text, which the
  // session reads before it opens its server: a one-line text is written
  // when there is no such file yet.
  void SetMail(const std::string& server, const std::string& text);
  void SetText(int id, const std::string& text);
  void SetCheck(int id, int check);

  // Presses button 1018 (a manual transfer, or the cancel of the running one).
  void PressTransfer();
  // Processes messages until the run is idle again; false when it is still
  // busy after timeoutMs.
  bool WaitUntilIdle(int timeoutMs = 30000);

  // The status line without its time suffix, the log, and button 1018's text (UTF-8).
  std::string Status() const;
  std::string Log() const { return dlg.m_settings.m_strLog; }
  std::string ButtonText() const;
  // The window's run and its steps.
  TransferRun& Run() { return dlg.Run(); }
  FtpSession& Ftp() { return dlg.Run().StepOf<FtpSession>(); }
  SmtpSession& Smtp() { return dlg.Run().StepOf<SmtpSession>(); }

  CurrentDirectory cwd;
  FakeAdapters adapters{{kAddress}};
  CMainDlg dlg;
};

}  // namespace tests
