#include "notify/run/connections.h"
