// The varying values of a mail read from the machine: kept apart from the
// block's builder, which takes them as given.
#include "notify/text/mail_block.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/sockets.h"
#include "platform/time_zone.h"

MailHeaderValues MailHeaderValuesNow(const std::string& sender) {
  MailHeaderValues values;
  values.sender = sender;
  char hostName[80] = {};
  if (platform::gethostname(hostName, sizeof hostName) == 0) values.hostName = hostName;
  values.localSeconds = platform::Now().localSeconds;
  values.utcOffsetSeconds = platform::UtcOffsetSeconds(values.localSeconds);
  // 128 random bits: no two mails share an identifier, whatever their time.
  unsigned char bytes[16];
  platform::RandomBytes(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  for (unsigned char b : bytes) {
    values.messageIdLeft += kHex[b >> 4];
    values.messageIdLeft += kHex[b & 0x0F];
  }
  return values;
}
