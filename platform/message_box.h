// Message boxes with the program's title, "TAVEK".
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// Shows text (CP932) modally with OK (MB_OK) or OK and Cancel (MB_OKCANCEL);
// returns IDOK or IDCANCEL.
int AfxMessageBox(std::string_view text, UINT type = MB_OK);

}  // namespace platform
