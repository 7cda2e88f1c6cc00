#include "net/net_conn.h"
