#include "notify/history/history_csv.h"
