// The log window of a test of one step (テスト, template 161): the test runs
// as the window opens, with the settings given (the advanced dialog's current
// values, not saved); its log and its result word are shown as they come.
// キャンセル cancels a test that runs and becomes 閉じる once it has ended.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "notify/run/test_run.h"
#include "notify/transfer_host.h"
#include "platform/dialog.h"
#include "settings/main_settings.h"

class CTestLogDlg : public platform::Dialog, public WindowlessHost {
 public:
  enum { IDD = 161 };
  CTestLogDlg(TestTarget target, int entry, const MainSettings& settings);
  ~CTestLogDlg() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The test's result: its failure causes once it has ended (0: success).
  int Result() const { return test_->Result(); }
  bool Running() const { return test_->Active(); }
  const std::string& Log() const { return log_; }

  // TransferHost
  void AppendLog(std::string_view text) override;
  void ClearLog() override;
  void ShowStatus(std::string_view word) override;
  void ShowFileError(const std::string& text) override;
  void SetTimeoutTimer(unsigned milliseconds) override;
  void KillTimeoutTimer() override;
  void RunEnded(int kind, int flags) override;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  MainSettings settings_;
  std::unique_ptr<TestRun> test_;
  std::string log_;
};
