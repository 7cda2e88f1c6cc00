// Whether the start notification publishes an IPv6 address: a change of that
// address only matters to the watch of address changes when it does.
#pragma once

#include "settings/main_settings.h"

// True when a start template of a session that the settings turn on (the HTML
// files, the mail text, the update list's URLs and bodies) holds %IPV6ADDRESS%.
// A file that cannot be read counts as not holding it; the run reports it.
bool StartTemplatesUseIpv6(const MainSettings& settings);
