#include "notify/result_flags.h"
