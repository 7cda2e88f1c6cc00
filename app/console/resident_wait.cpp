#include "app/console/resident_wait.h"

#include <algorithm>
#include <climits>

#include "notify/session/transfer_timeout.h"
#include "platform/profile.h"
#include "settings/globals.h"
#include "settings/keys.h"
#include "settings/update_list.h"

int ResidentWaitMs(int timeoutSec, std::size_t updateEntries) {
  const long long sessions = 2 + static_cast<long long>(std::min<std::size_t>(updateEntries, INT_MAX));
  const long long ms = sessions * TransferTimeoutMs(timeoutSec) + kResidentMarginMs;
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

int ResidentWaitMs() {
  const int timeoutSec = static_cast<int>(
      platform::GetPrivateProfileInt(settings::kOthersOption, "Timeout", kDefaultTimeoutSec, settings::kSettingsFile));
  const auto entries = settings::ReadUpdateListForRun();
  return ResidentWaitMs(timeoutSec, entries ? entries->size() : 0);
}
