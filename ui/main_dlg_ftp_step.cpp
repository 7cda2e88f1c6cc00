// The FTP session's steps: each complete reply is logged and, when its class is
// the one the step accepts, answered with the next command; any other class
// fails the session. After the login, the directory and the type, each file of
// the template list takes three steps: "port", "stor", and the upload.
#include <optional>
#include <string>

#include "common/run_state.h"
#include "common/text_fields.h"
#include "net/net_conn.h"
#include "notify/run_templates.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "settings/keys.h"
#include "ui/main_dlg.h"

using platform::text::Sjis;

void CMainDlg::FtpStep(const std::string& reply, int step) {
  AppendLog(reply);
  const int code = CNetConn::GetReplyCode(reply);
  const int k = g_nItemIndex;
  if (step == 1) {  // the greeting
    if (code != 2) return FailFtpSession();
    g_ServerConn.SendCommand("user", m_strFtpAccount);
    ShowStatus(Sjis("FTP認証中"));
  } else if (step == 2) {  // "user"
    if (code == 2) {
      // Logged in without a password: on to the directory with this reply.
      g_nFtpStep = 3;
      g_ServerConn.SendCommand("cwd", m_strFtpDir);
    } else if (code == 3) {
      g_ServerConn.SendCommand("pass", m_strFtpPassword);
    } else {
      return FailFtpSession();
    }
  } else if (step == 3) {  // "pass"
    if (code != 2) return FailFtpSession();
    g_ServerConn.SendCommand("cwd", m_strFtpDir);
  } else if (step == 4) {  // "cwd"
    if (code != 2) return FailFtpSession();
    g_ServerConn.SendType(0);
  } else if (step == 3 * k + 5) {  // "type a", or the end of file k's transfer
    if (code != 2) return FailFtpSession();
    if (GetField(HtmlListOfKind(*this, g_nNotifyKind), ';', k + 1).empty()) {
      g_nFtpStep = STEP_QUIT;  // no more files: the normal end
      g_ServerConn.SendCommand("quit", "");
    } else {
      ShowStatus(Sjis("ﾌｧｲﾙ") + std::to_string(k + 1) + Sjis("転送中"));
      g_ServerConn.SendPort();
    }
  } else if (step == 3 * k + 6) {  // "port"
    if (code != 2) return FailFtpSession();
    SendFtpFile(k);
  } else if (step == 3 * k + 7) {  // "stor"
    if (code != 1) return FailFtpSession();
    UploadFtpFile(step);
  }
  if (step >= STEP_QUIT) EndFtpSession();
}

// "stor" with the remote name of file k + 1: "First Filename" for the first
// file, the list entry for the others. Returns when the server has connected to
// the data port, or the wait was cancelled.
void CMainDlg::SendFtpFile(int k) {
  const std::string remoteName =
      k == 0 ? platform::GetPrivateProfileString(settings::kExtendOption, "First Filename", "index.html",
                                                 settings::kFirstFilenameBuffer, settings::kSettingsFile)
             : GetField(HtmlListOfKind(*this, g_nNotifyKind), ';', k + 1);
  g_ServerConn.SendStor(remoteName);
}

// File k + 1, read up to its first zero byte and at most kTemplateReadLimit
// bytes, expanded and sent on the data connection.
void CMainDlg::UploadFtpFile(int step) {
  const std::string name = GetField(HtmlListOfKind(*this, g_nNotifyKind), ';', g_nItemIndex + 1);
  std::string error;
  std::optional<std::string> bytes = platform::files::ReadAtMost(name, kTemplateReadLimit, &error);
  if (!bytes) {
    // Nothing is uploaded: the data connection is closed and the session fails,
    // so the run reports the failure rather than a success or a time-out.
    g_ServerConn.CloseData();
    FailFtpSession();
    platform::AfxMessageBox(Sjis("テンプレートファイルを開けません。\n") + name + "\n" + error, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::size_t zero = bytes->find('\0');
  if (zero != std::string::npos) bytes->resize(zero);
  g_ServerConn.SendData(ExpandTemplate(*bytes), 1);
  // A cancel during the upload has reset the session: it has no next file.
  if (g_bFtpActive != 0 && g_nFtpStep == step) ++g_nItemIndex;
}
