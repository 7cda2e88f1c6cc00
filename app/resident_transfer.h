// The resident instance's side of a transfer from the command line: the request
// that came over the single-instance socket runs as button 1018 would (the
// manual transfer for "start", the end notification's kind for "end"), its log
// lines and status words go back as they happen, and its end with the exit
// status. A request while a run is in progress is answered "busy" at once.
#pragma once

#include <memory>
#include <string>

#include "notify/run/console_host.h"
#include "platform/instance.h"
#include "platform/window.h"

class CMainDlg;

class ResidentTransfer : public platform::Window {
 public:
  explicit ResidentTransfer(CMainDlg& dlg) : dlg_(dlg) {}
  ~ResidentTransfer() override;

  void OnRequest(const std::string& request, std::shared_ptr<platform::InstanceReply> reply);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Finish();

  CMainDlg& dlg_;
  std::unique_ptr<ConsoleHost> listener_;
  std::shared_ptr<platform::InstanceReply> reply_;
};
