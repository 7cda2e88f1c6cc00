#include "ui/test_log_dlg.h"

#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/control_ids.h"

using namespace platform;
using platform::text::Sjis;
using platform::text::Tr;

namespace {

constexpr UINT kTimeoutTimer = 1;
constexpr UINT kStartTimer = 2;

}  // namespace

CTestLogDlg::CTestLogDlg(TestTarget target, int entry, const MainSettings& settings)
    : Dialog(IDD), settings_(settings), test_(std::make_unique<TestRun>(*this, target, entry)) {}

CTestLogDlg::~CTestLogDlg() { test_.reset(); }

bool CTestLogDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // The test starts once the window is up: a question it asks has the window
  // behind it. (A timer, not a posted message: it fires in any nested loop.)
  SetTimer(kStartTimer, 0);
  return true;
}

LRESULT CTestLogDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kStartTimer) {
    KillTimer(kStartTimer);
    test_->Start(settings_, [](const std::string& question) {
      return AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    });
  } else if (message == WM_TIMER && wParam == kTimeoutTimer) {
    test_->OnTimeout();
  }
  return Dialog::WindowProc(message, wParam, lParam);
}

void CTestLogDlg::OnCancel() {
  if (test_->Active()) {
    test_->Cancel();
    return;
  }
  Dialog::OnCancel();
}

void CTestLogDlg::AppendLog(std::string_view text) {
  log_ += text;
  Control edit = GetDlgItem(IDC_TEST_LOG);
  edit.SetText(log_);
  edit.ScrollToEnd();
}

void CTestLogDlg::ClearLog() {
  log_.clear();
  GetDlgItem(IDC_TEST_LOG).SetText("");
}

void CTestLogDlg::ShowStatus(std::string_view word) { GetDlgItem(IDC_TEST_STATUS).SetText(word); }

void CTestLogDlg::ShowFileError(const std::string& text) { AppendLog(text + "\r\n"); }

void CTestLogDlg::SetTimeoutTimer(unsigned milliseconds) { SetTimer(kTimeoutTimer, milliseconds); }

void CTestLogDlg::KillTimeoutTimer() { KillTimer(kTimeoutTimer); }

void CTestLogDlg::RunEnded(int, int) { GetDlgItem(IDCANCEL).SetText(Tr("閉じる")); }
