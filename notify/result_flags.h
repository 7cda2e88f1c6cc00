// The failure causes that a run gathers, one bit each; 0 is success.
#pragma once

constexpr int RESULT_DIAL_FAILED = 0x01;  // the start notification's dial failed; no word of its own
constexpr int RESULT_FTP_FAILED = 0x02;
constexpr int RESULT_FTP_NOT_FOUND = 0x04;
constexpr int RESULT_ADDRESS_NOT_FOUND = 0x08;  // the public address was chosen and no method found it
constexpr int RESULT_MAIL_FAILED = 0x10;
constexpr int RESULT_SMTP_NOT_FOUND = 0x20;
constexpr int RESULT_CANCELLED = 0x40;
constexpr int RESULT_URL_FAILED = 0x80;  // an entry of the update list was not accepted
// Only in what a run's listeners hear at its end: the run ended before any
// step (nothing set up to send, no file, no usable own address), so no result
// was shown.
constexpr int RESULT_NOTHING_SENT = 0x100;
