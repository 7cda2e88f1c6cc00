#include "settings/globals.h"

int g_nAdapterNo = 0;
int g_nDialupAdapterNo = 0;
int g_nMaxAdapterNo = 0;
int g_nTimeoutSec = kDefaultTimeoutSec;
int g_bSettingsShown = 1;
RECT g_rcMain{};
