#include "notify/update/update_url.h"
