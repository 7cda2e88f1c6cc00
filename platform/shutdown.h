// Shutting the machine down: systemd-logind's PowerOff on the system bus, asked
// interactively so that the desktop's policy decides.
#pragma once

#include <string>

namespace platform {

// Asks for the power-off; false with the reason in error when it was refused or
// could not be asked.
bool RequestPowerOff(std::string* error = nullptr);

// While forbidden, RequestPowerOff refuses at once: a transfer asked for from
// the command line never shuts the machine down.
void ForbidPowerOff(bool forbidden);

}  // namespace platform
