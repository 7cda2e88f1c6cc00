#include "settings/globals.h"

int g_nTimeoutSec = kDefaultTimeoutSec;
