// The remote-access service: the phonebook, the active dial-up connections, an
// asynchronous dial with progress reports, and hang-up. On Linux the phonebook
// is NetworkManager's connection profiles, read and driven through `nmcli`
// (found on PATH) in terse mode; nothing runs through a shell.
//
// The entries are the profiles a user dials to reach a network: mobile
// broadband (gsm, cdma), PPPoE and ADSL, Bluetooth (dial-up and network access
// through a phone), VPN (every VPN plug-in) and WireGuard. Wired, wireless and
// virtual-interface profiles are not entries. Entries come in name order, so that an entry keeps
// its position when connections come up or go down.
//
// Texts are CP932; names that NetworkManager holds in UTF-8 are converted (a
// character CP932 lacks reads as '?': of two profiles whose names then read
// the same, the first is the one dialled).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

class Window;

// A connection handle: one per profile for the process's life, never 0, the same
// whether it came from a dial or from the list of active connections.
using HRASCONN = std::uintptr_t;

// The connection states that a dial reports (wParam of its message).
constexpr UINT RASCS_OpenPort = 0;              // started, no progress seen yet
constexpr UINT RASCS_Authenticated = 14;
constexpr UINT RASCS_StartAuthentication = 19;
constexpr UINT RASCS_LogonNetwork = 21;
constexpr UINT RASCS_Connected = 0x2000;
constexpr UINT RASCS_Disconnected = 0x2001;

// Results (0 is success) and the error codes of a failed dial (lParam of its
// message): nmcli's own exit status when it ends with one (3 its time-out,
// 4 activation failed, 8 NetworkManager not running, 10 no such profile, ...),
// or one of these.
constexpr UINT RAS_ERROR_NO_NMCLI = 1000;       // nmcli is not on PATH or would not start
constexpr UINT RAS_ERROR_STALLED = 1001;        // nmcli did not finish in time and was stopped
constexpr UINT RAS_ERROR_CRASHED = 1002;        // nmcli ended by a signal
constexpr UINT RAS_ERROR_NO_ENTRY = 1003;       // no entry of that name
constexpr UINT RAS_ERROR_INVALID_HANDLE = 1004;

// What a result of the service means, for the log: "nmcli not found ...",
// "NetworkManager is not running", and so on (ASCII).
std::string RasGetErrorString(UINT error);

struct RasConnection {
  HRASCONN handle = 0;
  std::string entryName;
};

// Reads the entries and the active connections on a worker thread and returns
// at once. done runs later on the GUI thread, the readings in the order they
// were asked for, unless window has gone by then (CancelDialNotificationsFor).
// While done runs, RasEnumEntries, RasEnumConnections and RasDial use that
// reading and run no nmcli, so the GUI thread never waits for it.
void RasReadPhonebook(const Window* window, std::function<void()> done);

// The phonebook's entry names. Outside a reading's done nmcli runs
// synchronously (a few seconds at most); one reading serves every call made
// before control returns to the event loop.
UINT RasEnumEntries(std::vector<std::string>& names);

// The active connections of entries (activating ones included), read like the
// entries.
UINT RasEnumConnections(std::vector<RasConnection>& connections);

// Starts activating the entry with the secrets stored for it and returns at
// once; handle receives the connection's handle. The progress arrives at window
// as posted messages (message, state, error): the states 19, 14 and 21 in that
// order as the activation passes them, then RASCS_Connected, or a non-zero error
// with the state reached when the activation fails. After RASCS_Connected the
// connection is watched, and RASCS_Disconnected follows when it goes down. A new
// dial of the same entry replaces the old one's reports.
//
// How NetworkManager's states map onto these: a profile on a device of its own
// (everything but VPN plug-ins) reports its device's state: prepare, config and
// need-auth give 19 (the link is set up and the peer authenticates), ip-config 14
// (the link is up, addresses are negotiated), ip-check and secondaries 21. A VPN
// profile reports 19 while its active connection is activating. The end of
// `nmcli connection up` decides the outcome: success reports the phases not yet
// seen and then RASCS_Connected; a failure reports its error. A watched
// connection that leaves the active list (or is deactivating) reports
// RASCS_Disconnected.
UINT RasDial(std::string_view entryName, Window* window, UINT message, HRASCONN& handle);

// Starts deactivating the connection (or the dial in progress) behind handle and
// returns without waiting for it; its dial, if any, reports nothing more.
UINT RasHangUp(HRASCONN handle);

// The dial behind handle reports nothing more (neither its progress nor the end
// of its connection); the connection is left as it is.
void RasEndReports(HRASCONN handle);

// Drops the reports still due to window (a window that is being destroyed): its
// dials' progress and its phonebook readings.
void CancelDialNotificationsFor(const Window* window);

}  // namespace platform
