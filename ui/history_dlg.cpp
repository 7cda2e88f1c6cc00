#include "ui/history_dlg.h"

#include <cstdio>

#include "notify/history/history_picture.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/time_zone.h"
#include "platform/timeline.h"
#include "platform/translate.h"
#include "ui/control_ids.h"

using namespace platform;
using platform::text::FromUtf8;
using platform::text::Sjis;
using platform::text::Tr;

namespace {

// A row's detail as shown: a result word, stored in the sources' Japanese, in
// the language in use; any other text as it stands.
std::string Shown(const std::string& detail) { return platform::text::Tr(detail); }

constexpr const char* kPeriodTexts[] = {"1日", "1週間", "1か月"};
constexpr std::int64_t kPeriodSeconds[] = {86400, 7 * 86400, 30 * 86400};
// The timeline's rows.
enum { kRowIpv4, kRowIpv6, kRowRuns, kRowUpdates };

std::int64_t UtcNow() {
  const std::int64_t local = platform::Now().localSeconds;
  return local - platform::UtcOffsetSeconds(local);
}

// Local wall time of a UTC time (the offset of now: the window shows one zone).
std::int64_t Local(std::int64_t utc) {
  const std::int64_t local = platform::Now().localSeconds;
  return utc + platform::UtcOffsetSeconds(local);
}

std::string Format(std::int64_t utc, const char* pattern) {
  const std::string t = HistoryTime(Local(utc), 0);  // "YYYY-MM-DDTHH:MM:SS+00:00"
  std::string out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    switch (*p) {
      case 'Y': out += t.substr(0, 4); break;
      case 'M': out += t.substr(5, 2); break;
      case 'D': out += t.substr(8, 2); break;
      case 'h': out += t.substr(11, 2); break;
      case 'm': out += t.substr(14, 2); break;
      case 's': out += t.substr(17, 2); break;
      default: out += *p;
    }
  }
  return out;
}

std::string Duration(std::int64_t seconds) {
  const std::int64_t minutes = seconds / 60;
  if (minutes < 60) return std::to_string(minutes) + "分";
  if (minutes < 48 * 60) return std::to_string(minutes / 60) + "時間" + std::to_string(minutes % 60) + "分";
  return std::to_string(minutes / 1440) + "日" + std::to_string(minutes / 60 % 24) + "時間";
}

// Ticks at whole local hours or days, about eight over the span.
std::vector<TimelineTick> Ticks(std::int64_t begin, std::int64_t end, int period) {
  const std::int64_t step = period == CHistoryDlg::kDay ? 3 * 3600 : period == CHistoryDlg::kWeek ? 86400 : 4 * 86400;
  const std::int64_t offset = Local(0);
  std::int64_t at = ((begin + offset) / step + 1) * step - offset;
  std::vector<TimelineTick> ticks;
  for (; at < end; at += step) {
    ticks.push_back({at, Sjis(period == CHistoryDlg::kDay ? Format(at, "h:m") : Format(at, "M/D"))});
  }
  return ticks;
}

}  // namespace

CHistoryDlg::CHistoryDlg(std::string file) : Dialog(IDD), log_(std::move(file)) {
  SetMessageMap({
      OnCommandCode(IDC_HISTORY_PERIOD, CBN_SELCHANGE, [this] { ShowPeriod(GetDlgItem(IDC_HISTORY_PERIOD).GetCurSel()); }),
      OnCommand(IDC_HISTORY_EXPORT, [this] { OnExport(); }),
  });
}

bool CHistoryDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  Control period = GetDlgItem(IDC_HISTORY_PERIOD);
  for (const char* text : kPeriodTexts) period.AddString(Sjis(text));
  Control table = GetDlgItem(IDC_HISTORY_TABLE);
  const int w = table.GetRect().right - table.GetRect().left;
  table.InsertColumn(0, Tr("時刻"), w * 20 / 100);
  table.InsertColumn(1, Tr("種類"), w * 11 / 100);
  table.InsertColumn(2, Tr("IPv4アドレス"), w * 16 / 100);
  table.InsertColumn(3, Tr("IPv6アドレス"), w * 22 / 100);
  table.InsertColumn(4, Tr("詳細"), w * 30 / 100);
  std::string error;
  if (auto rows = log_.Read(&error)) {
    rows_ = std::move(*rows);
  } else {
    readError_ = error;
  }
  ShowPeriod(kDay);
  return true;
}

void CHistoryDlg::ShowPeriod(int period) {
  period_ = period >= kDay && period <= kMonth ? period : kDay;
  GetDlgItem(IDC_HISTORY_PERIOD).SetCurSel(period_);
  Fill();
}

void CHistoryDlg::Fill() {
  const std::int64_t end = UtcNow();
  const std::int64_t begin = end - kPeriodSeconds[period_];
  const HistoryPicture picture = BuildHistoryPicture(rows_, end);

  TimelineView view;
  view.begin = begin;
  view.end = end;
  view.rows = {"IPv4", "IPv6", Tr("転送"), "URL"};
  view.ticks = Ticks(begin, end, period_);
  for (const HistoryBand& b : picture.bands) {
    if (b.to < begin) continue;
    const std::string until = b.held ? Tr("（現在）") : Format(b.to, "Y-M-D h:m");
    view.bands.push_back({b.family == 4 ? kRowIpv4 : kRowIpv6, b.from, b.to, b.address,
                          b.address + "\n" + Format(b.from, "Y-M-D h:m") + " - " + until + " (" +
                              Sjis(Duration(b.to - b.from)) + ")"});
  }
  Control table = GetDlgItem(IDC_HISTORY_TABLE);
  SortListView(table, -1, false);
  while (table.GetItemCount() > 0) table.DeleteItem(0);
  int shown = 0;
  for (const HistoryMark& m : picture.marks) {
    if (m.at < begin) continue;
    const HistoryRow& row = rows_[m.row];
    view.marks.push_back({m.update ? kRowUpdates : kRowRuns, m.at, m.success,
                          Format(m.at, "Y-M-D h:m:s") + " " + row.event + "\n" + Shown(row.detail)});
  }
  for (const HistoryRow& row : rows_) {
    const std::optional<std::int64_t> at = HistoryUtcSeconds(row.time);
    if (!at || *at < begin) continue;
    const int i = table.InsertItem(table.GetItemCount(), Format(*at, "Y-M-D h:m:s"));
    table.SetItemText(i, 1, row.event);
    table.SetItemText(i, 2, row.address);
    table.SetItemText(i, 3, row.address6);
    table.SetItemText(i, 4, Shown(row.detail));
    ++shown;
  }
  SortListView(table, 0, true);
  SetTimeline(GetDlgItem(IDC_HISTORY_TIMELINE), view);

  std::string note;
  if (!readError_.empty()) {
    note = Tr("履歴を読めません: ") + FromUtf8(readError_);
  } else if (rows_.empty()) {
    note = Tr("履歴はまだありません。アドレスの変化と転送の結果がここに記録されます。");
  } else if (shown == 0) {
    note = Tr("この期間の記録はありません。");
  } else {
    note = std::to_string(shown) + Tr(" 件");
  }
  GetDlgItem(IDC_HISTORY_NOTE).SetText(note);
  GetDlgItem(IDC_HISTORY_EXPORT).Enable(!rows_.empty());
}

// The whole file, as it is, to a file the user names; the current directory
// (where the settings are) is restored afterwards.
void CHistoryDlg::OnExport() {
  const std::string cwd = files::GetCurrentDirectoryNative();
  FileDialog dialog("csv", "HISTORY.CSV", Tr("CSVファイル (*.csv)|*.csv||"));
  dialog.SetSaving();
  const int chosen = dialog.DoModal();
  files::SetCurrentDirectoryNative(cwd);
  if (chosen != IDOK) return;
  std::string error;
  const std::optional<std::string> bytes = files::ReadAtMost(log_.File(), 64u << 20, &error);
  if (!bytes || !files::ReplaceContents(dialog.GetPathName(), *bytes, files::OpenMode::ReadWriteCreate, &error)) {
    AfxMessageBox(Tr("履歴を書き出せませんでした: ") + error, MB_OK | MB_ICONEXCLAMATION);
  }
}
