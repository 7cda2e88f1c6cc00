#include "notify/run/console_host.h"

#include <cstdio>

#include "notify/result_flags.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/window.h"


int ExitForResult(int flags) {
  constexpr int kNotFound = RESULT_FTP_NOT_FOUND | RESULT_SMTP_NOT_FOUND;
  // Nothing went out: nothing set up, no file, no usable address (the
  // adapter's, or a public one that no method found). A cancel says so first.
  if ((flags & RESULT_CANCELLED) == 0 && (flags & (RESULT_NOTHING_SENT | RESULT_ADDRESS_NOT_FOUND)) != 0) {
    return EXIT_NOTHING_SENT;
  }
  // A failed update alone has its own status; with FTP or mail failures too,
  // theirs keep their meaning.
  if (flags == RESULT_URL_FAILED) return EXIT_URL_FAILED;
  flags &= ~RESULT_URL_FAILED;
  if (flags == 0) return EXIT_TRANSFER_DONE;
  if ((flags & RESULT_CANCELLED) != 0) return EXIT_CANCELLED;
  if ((flags & ~kNotFound) == 0) return EXIT_SERVER_NOT_FOUND;
  const bool ftp = (flags & (RESULT_FTP_FAILED | RESULT_FTP_NOT_FOUND)) != 0;
  const bool mail = (flags & (RESULT_MAIL_FAILED | RESULT_SMTP_NOT_FOUND)) != 0;
  if (ftp && mail) return EXIT_BOTH_FAILED;
  return mail ? EXIT_MAIL_FAILED : EXIT_FTP_FAILED;
}

ConsoleHost::ConsoleHost(std::function<void(const std::string&)> out) : out_(std::move(out)) {}

std::string ConsoleHost::TimePrefix() {
  const platform::ClockReading now = platform::Now();
  const int second = static_cast<int>(((now.localSeconds % 60) + 60) % 60);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d ", now.Hour(), now.Minute(), second);
  return text;
}

void ConsoleHost::Emit(std::string_view cp932) { out_(TimePrefix() + platform::text::ToUtf8(cp932)); }

void ConsoleHost::AppendLog(std::string_view text) {
  pending_ += text;
  for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
    std::string_view line(pending_.data(), end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Emit(line);
    pending_.erase(0, end + 1);
  }
}

void ConsoleHost::Flush() {
  if (pending_.empty()) return;
  if (pending_.back() == '\r') pending_.pop_back();
  Emit(pending_);
  pending_.clear();
}

void ConsoleHost::ShowStatus(std::string_view word) {
  Flush();
  Emit(word);
}

void ConsoleHost::RunBegan(int) { started_ = true; }

void ConsoleHost::RunEnded(int, int flags) {
  if (!started_ || ended_) return;
  Flush();
  ended_ = true;
  resultFlags_ = flags;
  if (onEnded) onEnded();
}

void ConsoleHost::ShowFileError(const std::string& text) {
  Flush();
  AppendLog(text);
  Flush();
}

void ConsoleHost::SetTimeoutTimer(unsigned milliseconds) {
  if (timerWindow_ != nullptr) timerWindow_->SetTimer(timerId_, milliseconds);
}

void ConsoleHost::KillTimeoutTimer() {
  if (timerWindow_ != nullptr) timerWindow_->KillTimer(timerId_);
}
