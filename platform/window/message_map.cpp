#include "platform/message_map.h"

namespace platform {

MessageMapEntry OnCommand(UINT id, std::function<void()> handler) {
  return OnCommandCode(id, BN_CLICKED, std::move(handler));
}

MessageMapEntry OnCommandCode(UINT id, UINT code, std::function<void()> handler) {
  return {MessageMapEntry::Kind::Command, WM_COMMAND, id, static_cast<int>(code),
          [h = std::move(handler)](WPARAM, LPARAM) -> LRESULT {
            h();
            return 0;
          }};
}

MessageMapEntry OnNotify(UINT id, int code, std::function<LRESULT()> handler) {
  return {MessageMapEntry::Kind::Notify, WM_NOTIFY, id, code,
          [h = std::move(handler)](WPARAM, LPARAM) -> LRESULT { return h(); }};
}

MessageMapEntry OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
  return {MessageMapEntry::Kind::Message, message, 0, 0, std::move(handler)};
}

bool MessageMap::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const {
  for (const MessageMapEntry& e : entries_) {
    bool match = false;
    switch (e.kind) {
      case MessageMapEntry::Kind::Message:
        match = e.message == message;
        break;
      case MessageMapEntry::Kind::Command:
        match = message == WM_COMMAND && LOWORD(wParam) == e.id &&
                HIWORD(wParam) == static_cast<UINT>(e.code & 0xFFFF);
        break;
      case MessageMapEntry::Kind::Notify:
        match = message == WM_NOTIFY && static_cast<UINT>(wParam) == e.id && lParam == e.code;
        break;
    }
    if (match) {
      result = e.handler(wParam, lParam);
      return true;
    }
  }
  return false;
}

}  // namespace platform
