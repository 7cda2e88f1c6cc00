// Dialog data exchange of a drop-down list by the index of its selection.
#pragma once

#include "platform/dialog.h"

// Selects item index, or reads the selection into it (none reads as 0).
void DDX_CBIndex(platform::DataExchange& dx, int id, int& index);
