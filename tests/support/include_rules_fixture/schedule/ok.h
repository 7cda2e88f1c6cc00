#include "schedule/minute_rule.h"
