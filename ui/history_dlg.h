// The history window (履歴, template 160): the last day, week or month of
// HISTORY.CSV as a picture (a band for each address, IPv4 and IPv6 on rows
// of their own; a mark for each run's and each update's result, hovering
// shows times and detail) and below it the period's rows as a table that its
// headings sort; the whole file can be exported. An empty history says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notify/history/history_csv.h"
#include "notify/history/history_log.h"
#include "platform/dialog.h"

class CHistoryDlg : public platform::Dialog {
 public:
  enum { IDD = 160 };
  // The periods of list 1131, in its order.
  enum Period { kDay = 0, kWeek = 1, kMonth = 2 };

  explicit CHistoryDlg(std::string file = kHistoryFile);

  // The period shown (list 1131), and the rows of the file as last read.
  void ShowPeriod(int period);
  const std::vector<HistoryRow>& Rows() const { return rows_; }

 protected:
  bool OnInitDialog() override;

 private:
  void Fill();
  void OnExport();

  HistoryLog log_;
  std::vector<HistoryRow> rows_;
  std::string readError_;  // why the file could not be read (UTF-8); empty when it was
  int period_ = kDay;
};
