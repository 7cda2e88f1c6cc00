// A message map: the table of handlers that a window's default processing
// consults, in the order of its entries.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

namespace platform {

struct MessageMapEntry {
  enum class Kind { Message, Command, Notify };
  Kind kind;
  UINT message;  // for Kind::Message
  UINT id;       // control or command id, for Command and Notify
  int code;      // notification code, for Command and Notify
  std::function<LRESULT(WPARAM, LPARAM)> handler;
};

// A button click (BN_CLICKED) or menu command with this id.
MessageMapEntry OnCommand(UINT id, std::function<void()> handler);
// A WM_COMMAND notification code from control id (EN_CHANGE, CBN_SELCHANGE, ...).
MessageMapEntry OnCommandCode(UINT id, UINT code, std::function<void()> handler);
// A WM_NOTIFY code (NM_CLICK, NM_DBLCLK) from control id; the handler's result is the message's.
MessageMapEntry OnNotify(UINT id, int code, std::function<LRESULT()> handler);
// Any other message.
MessageMapEntry OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);

class MessageMap {
 public:
  MessageMap() = default;
  MessageMap(std::initializer_list<MessageMapEntry> entries) : entries_(entries) {}
  void Add(MessageMapEntry entry) { entries_.push_back(std::move(entry)); }
  // Runs the first entry that matches; false when none does.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const;

 private:
  std::vector<MessageMapEntry> entries_;
};

}  // namespace platform
