// The run state shared by the transfer run, its sessions and the window
// (all reset by the end of a run), and the dial-up flags.
#pragma once

#include <string>

constexpr int RESULT_FTP_FAILED = 0x02;
constexpr int RESULT_FTP_NOT_FOUND = 0x04;
constexpr int RESULT_MAIL_FAILED = 0x10;
constexpr int RESULT_SMTP_NOT_FOUND = 0x20;
constexpr int RESULT_CANCELLED = 0x40;

constexpr int STEP_QUIT = 10000;

extern int g_nNotifyKind;     // 1 start notification or manual transfer, 2 end notification
extern int g_bTransferBusy;   // 1 while a run is in progress
extern int g_nResultFlags;    // failure causes gathered during a run
extern int g_bFtpActive;      // the FTP session owns the server connection
extern int g_bSmtpActive;     // the SMTP session owns the server connection
extern int g_nFtpStep;
extern int g_nSmtpStep;
extern int g_nItemIndex;      // current template file or recipient
extern std::string g_strReply;
extern std::string g_strMailTo;

extern int g_bRasConnected;      // the program's dial-up connection is up or being dialled
extern int g_bDialForTransfer;   // a start notification waits for its dial
