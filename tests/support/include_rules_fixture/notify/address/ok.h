#include "notify/address/no_address.h"
