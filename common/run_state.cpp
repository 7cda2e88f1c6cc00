#include "common/run_state.h"

int g_nNotifyKind = 0;
int g_bTransferBusy = 0;
int g_nResultFlags = 0;
int g_bFtpActive = 0;
int g_bSmtpActive = 0;
int g_nFtpStep = 0;
int g_nSmtpStep = 0;
int g_nItemIndex = 0;
std::string g_strReply;
std::string g_strMailTo;

int g_bRasConnected = 0;
int g_bDialForTransfer = 0;
