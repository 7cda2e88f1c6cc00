// The dial-up helper: the phonebook's entries, the active connections, dial and
// hang-up, through the platform's remote-access service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Window;
}

class CDialup {
 public:
  // Reads the phonebook and the active connections off the GUI thread; done
  // runs on the GUI thread once they are read (never when window has gone
  // first), and GetEntryName, GetConnectionName and Dial then use that reading.
  static void ReadPhonebook(platform::Window* window, std::function<void()> done);

  // The name of phonebook entry i (from 0); "ありません" when there is none,
  // "エラー" when the phonebook cannot be read, "" past the last entry.
  std::string GetEntryName(int i);
  // The entry name of active connection i (from 0); "" past the last one or when
  // the connections cannot be read. Also remembers that connection's handle in
  // m_hConn.
  std::string GetConnectionName(int i);
  // Starts dialling the entry; its progress reaches window as the message
  // registered for "RasDialEvent" (m_nDialEventMsg). 1 when the dial has started.
  int Dial(const std::string& entryName, platform::Window* window);
  // Hangs up m_hConn, without waiting for the line to go down.
  void HangUp();
  // The dial behind m_hConn reports nothing more; its connection stays as it is.
  void EndReports();

  // The result of the last reading of the phonebook or of the last dial's start
  // (0, or the service's error, which platform::RasGetErrorString explains).
  unsigned int m_nLastError = 0;
  unsigned int m_nDialEventMsg = 0;  // the registered "RasDialEvent" number; 0 until the first dial
  std::uintptr_t m_hConn = 0;
};

extern CDialup g_Dialup;


// Looks through dialup's active connections for the entry named entryName; true
// when it is connected, dialup.m_hConn then holding that connection's handle.
bool FindActiveConnection(CDialup& dialup, const std::string& entryName);
