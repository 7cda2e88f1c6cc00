/*
 * Computes the upper limit of the wait for the resident instance from the time-out setting and the
 * update list.
 */
#include "app/console/resident_wait.h"

#include <algorithm>
#include <climits>

#include "notify/session/transfer_timeout.h"
#include "notify/update/update_entry.h"
#include "platform/profile.h"
#include "settings/globals.h"
#include "settings/keys.h"
#include "settings/update_list.h"

int ResidentWaitMs(int timeoutSec, std::size_t updateExchanges) {
  // Counted in long long, so the product cannot wrap before it is capped. With 3 exchanges and
  // 60000 ms per session: 5 * 60000 + 120000 = 420000 ms.
  const long long sessions = 2 + static_cast<long long>(std::min<std::size_t>(updateExchanges, INT_MAX));
  const long long ms = sessions * TransferTimeoutMs(timeoutSec) + kResidentMarginMs;
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

int ResidentWaitMs() {
  const int timeoutSec = static_cast<int>(
      platform::GetPrivateProfileInt(settings::kOthersOption, "Timeout", kDefaultTimeoutSec, settings::kSettingsFile));
  const auto entries = settings::ReadUpdateListForRun();
  std::size_t exchanges = 0;
  // An unreadable list counts as empty; a line that does not parse still counts as one exchange.
  for (const std::string& line : entries.value_or(std::vector<std::string>{})) {
    const std::optional<UpdateEntry> entry = ParseUpdateEntry(line, nullptr);
    exchanges += entry ? static_cast<std::size_t>(UpdateEntryExchanges(*entry)) : 1;
  }
  return ResidentWaitMs(timeoutSec, exchanges);
}
