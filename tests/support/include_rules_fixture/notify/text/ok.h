#include "notify/text/base64.h"
