// The minute tick and the scheduled-program dialog.
#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "schedule/minute_handling.h"
#include "schedule/minute_rule.h"
#include "ui/app_list_dlg.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"

class CMainDlg::MinuteRuleHolder : public schedule::MinuteRule {};

namespace {

// The main window's side of a minute: button 1018, the dial-up, the run, the
// log and the launches.
class MainWindowMinute : public schedule::MinuteHost {
 public:
  explicit MainWindowMinute(CMainDlg& dlg) : dlg_(dlg) {}
  void Launch(const schedule::ProgramLaunch& p) override {
    platform::ShellExecute(p.file, p.param, p.dir, p.showCmd);  // a failure is not reported
  }
  void BeginRun(int kind) override { dlg_.Run().BeginRun(kind); }
  bool RunBusy() const override { return dlg_.Run().TransferBusy(); }
  void WaitForDial() override { dlg_.Run().WaitForDial(); }
  bool DialupConnected() const override { return g_bRasConnected != 0; }
  void EnableTransferButton(bool enable) override { dlg_.GetDlgItem(IDC_TRANSFER).Enable(enable); }
  void ToggleDialup() override { dlg_.ToggleDialup(); }
  void RunTransfer() override { dlg_.RunTransfer(); }
  void AppendLog(std::string_view text) override { dlg_.AppendLog(text); }

 private:
  CMainDlg& dlg_;
};

}  // namespace

// One clock reading decides which minutes this tick handles (a late tick makes
// up the minutes it skipped, a second tick in a minute does nothing); the
// controls are read and the address list refreshed once for them.
void CMainDlg::OnMinuteTick() {
  const platform::ClockReading now = platform::Now();
  if (!m_minuteRule) m_minuteRule = std::make_shared<MinuteRuleHolder>();
  const std::vector<schedule::ClockMinute> minutes = m_minuteRule->MinutesToHandle(now);
  if (minutes.empty()) return;
  UpdateData(TRUE);
  RefreshAddressList();
  MainWindowMinute host(*this);
  for (const schedule::ClockMinute& minute : minutes) schedule::HandleMinute(minute, m_settings, host);
}

void CMainDlg::OnAppListDialog() {
  CAppListDlg dlg;
  dlg.DoModal();
}
