#include "notify/run/publish_step.h"
#include "notify/run/transfer_run.h"
