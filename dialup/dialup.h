// The dial-up helper: the phonebook's entries, the active connections, dial and
// hang-up. Until the dial-up service is connected to NetworkManager the phonebook
// reads as empty and nothing is connected.
#pragma once

#include <cstdint>
#include <string>

class CDialup {
 public:
  // The name of phonebook entry i (from 0); "ありません" when there is none,
  // "エラー" when the phonebook cannot be read, "" past the last entry.
  std::string GetEntryName(int i);
  // The entry name of active connection i (from 0), "" past the last one; also
  // remembers that connection's handle in m_hConn.
  std::string GetConnectionName(int i);

  unsigned int m_nDialEventMsg = 0;  // the registered "RasDialEvent" number; 0 until the first dial
  std::uintptr_t m_hConn = 0;
};

extern CDialup g_Dialup;
