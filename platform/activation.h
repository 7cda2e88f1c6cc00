// Coming to the front on request of another process. On Wayland a window may
// take the focus only with an activation token that the compositor gave the
// process which asked (XDG_ACTIVATION_TOKEN in a started program's
// environment): a second start hands its token to the running copy, which
// uses it for its next activation.
#pragma once

#include <string>

namespace platform {

// The token in this process's environment (XDG_ACTIVATION_TOKEN), when it is
// one that can be passed on (printable ASCII without spaces, at most 512
// characters); empty otherwise.
std::string OwnActivationToken();

// Keeps token for the next window activation (Dialog::SetForegroundWindow),
// in place of any kept before; an empty or malformed token keeps none. The
// token is used once, and never left in the environment that the programs
// this one starts inherit.
void SetPendingActivationToken(const std::string& token);

// The token kept for the next activation (tests); empty when there is none.
std::string PendingActivationToken();

}  // namespace platform
