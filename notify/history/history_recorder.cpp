#include "notify/history/history_recorder.h"

#include "notify/address/no_address.h"
#include "notify/result_flags.h"
#include "notify/run/result_words.h"
#include "notify/run/transfer_run.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/time_zone.h"

namespace {

constexpr const char* kSuccessWord = "転送成功";

std::string Now() {
  const std::int64_t local = platform::Now().localSeconds;
  return HistoryTime(local, platform::UtcOffsetSeconds(local));
}

}  // namespace

std::string RunEventWord(int kind, int cause) {
  if (cause == static_cast<int>(TransferRun::Cause::Manual)) return "manual";
  if (cause == static_cast<int>(TransferRun::Cause::AddressChange)) return "change-run";
  return kind == 2 ? "end" : "start";
}

std::string RunResultText(int flags) {
  if (flags == 0) return kSuccessWord;
  if ((flags & RESULT_NOTHING_SENT) != 0) {
    return (flags & RESULT_ADDRESS_NOT_FOUND) != 0 ? "IPｱﾄﾞﾚｽ不正" : "ファイル無";
  }
  // The stored word is the same in every language.
  const std::string word = ResultWordKey(flags);
  if (!word.empty()) return word;
  return (flags & RESULT_DIAL_FAILED) != 0 ? "ダイヤル失敗" : "異常終了";
}

bool IsSuccessRow(const HistoryRow& row) {
  if (row.event == "update") return row.detail.starts_with("updated") || row.detail.starts_with("unchanged");
  return row.detail == kSuccessWord;
}

HistoryRecorder::HistoryRecorder(TransferRun& run, std::function<void(const std::string&)> log, std::string file)
    : run_(run), log_(std::move(log)), file_(std::move(file)) {
  run_.AddRunListener(this);
}

// The file is read when its newest addresses are first needed, not at the
// start: a history near its bound is a megabyte to parse.
void HistoryRecorder::ReadLastAddresses() {
  if (lastRead_) return;
  lastRead_ = true;
  if (const auto rows = file_.Read()) {
    for (auto row = rows->rbegin(); row != rows->rend() && (address_.empty() || address6_.empty()); ++row) {
      if (address_.empty()) address_ = row->address;
      if (address6_.empty()) address6_ = row->address6;
    }
  }
}

HistoryRecorder::~HistoryRecorder() { run_.RemoveRunListener(this); }

void HistoryRecorder::RunEnded(int kind, int flags) {
  ReadLastAddresses();
  std::string address = run_.PublishedAddress();
  if (IsNoAddress(address)) address.clear();
  const std::string address6 = (flags & RESULT_NOTHING_SENT) != 0 ? std::string() : run_.RunIpv6Address();
  // What a run published is known from then on: a band may begin with it.
  if (!address.empty()) address_ = address;
  if (!address6.empty()) address6_ = address6;
  Write({Now(), RunEventWord(kind, static_cast<int>(run_.RunCause())), address, address6, RunResultText(flags)});
}

void HistoryRecorder::UpdateEnded(const UpdateOutcome& outcome) {
  std::string address = run_.PublishedAddress();
  if (IsNoAddress(address)) address.clear();
  Write({Now(), "update", address, run_.RunIpv6Address(),
         outcome.result + ": " + outcome.url});
}

void HistoryRecorder::AddressSeen(const std::string& address, const std::string& address6) {
  ReadLastAddresses();
  if (!address.empty() && address != address_) {
    const std::string old = address_;
    address_ = address;
    Write({Now(), "change", address, address6_, old});
  }
  if (!address6.empty() && address6 != address6_) {
    const std::string old = address6_;
    address6_ = address6;
    Write({Now(), "change", address_, address6, old});
  }
}

void HistoryRecorder::Write(HistoryRow row) {
  std::string error;
  if (file_.Append(row, &error)) {
    failing_ = false;
    return;
  }
  if (failing_) return;
  failing_ = true;
  if (log_) log_("The history could not be written to " + file_.File() + ": " + platform::text::FromUtf8(error) + "\r\n");
}
