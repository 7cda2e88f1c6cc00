// Publishing on an address change, the window's side: the kernel's address
// watch posted to the window, the address source, the watch's timers, its run
// (a start notification whose log says why it started), the stored addresses
// and the word to the user.
//
// The address source is the adapter address: the entry of list 1036 at the
// chosen position ("Adapter NO") after a refresh, which is what a run
// publishes. A source for the public address, or one that adds the IPv6
// address, takes its place behind schedule::AddressSource.
#include <string>
#include <utility>

#include "notify/transfer_run.h"
#include "platform/address_watch.h"
#include "platform/text.h"
#include "schedule/address_change.h"
#include "settings/last_published.h"
#include "ui/main_dlg.h"
#include "ui/window_messages.h"

using platform::text::Sjis;

namespace {

// The chosen entry of the address list, read after each refresh of the list.
class AdapterAddressSource : public schedule::AddressSource {
 public:
  explicit AdapterAddressSource(CMainDlg& dlg) : dlg_(dlg) {}
  void Read(Done done) override {
    pending_ = std::move(done);
    dlg_.RefreshAddressList();
  }
  void Cancel() override { pending_ = nullptr; }
  bool NeedsPolling() const override { return false; }  // the kernel announces its changes
  // Any refresh's completion answers: the list is the same whoever asked.
  void OnListFilled(const std::string& chosen) {
    if (Done done = std::exchange(pending_, nullptr)) done({chosen, std::string()});
  }

 private:
  CMainDlg& dlg_;
  Done pending_;
};

}  // namespace

class CMainDlg::AddressChange : public schedule::AddressChangeHost {
 public:
  explicit AddressChange(CMainDlg& dlg) : dlg_(dlg), source(dlg), watch(*this, source) {
    dlg_.Run().SetEndListener([this](int kind, bool success) {
      // What the run published, kept now: the list may be refreshed before the
      // posted message is handled.
      ended = {dlg_.m_strAddress, std::string()};
      dlg_.PostMessage(WM_ADDRESS_RUN_ENDED, static_cast<WPARAM>(kind), success ? 1 : 0);
    });
  }
  ~AddressChange() override { dlg_.Run().SetEndListener(nullptr); }

  void SetDueTimer(unsigned ms) override { dlg_.SetTimer(TIMER_ADDRESS_DUE, ms); }
  void KillDueTimer() override { dlg_.KillTimer(TIMER_ADDRESS_DUE); }
  void SetIntervalTimer(unsigned ms) override { dlg_.SetTimer(TIMER_ADDRESS_INTERVAL, ms); }
  void KillIntervalTimer() override { dlg_.KillTimer(TIMER_ADDRESS_INTERVAL); }
  bool RunBusy() const override { return g_bTransferBusy != 0; }

  bool StartChangeRun(const std::string& reason) override {
    dlg_.UpdateData(TRUE);  // the list was just filled: the address is the new one
    if (dlg_.m_bFtp == 0 && dlg_.m_bMail == 0 && dlg_.m_bUrl == 0) return false;
    dlg_.Run().BeginRun(1);
    dlg_.Run().SetRunReason(reason);
    dlg_.RunTransfer();
    return true;
  }

  void StorePublished(const settings::PublishedAddresses& published) override {
    if (!settings::WriteLastPublished(published)) {
      dlg_.AppendLog("The published address could not be stored in TAVEK.INI.\r\n");
    }
  }

  void ReportChangeRun(const settings::PublishedAddresses& a, bool published, unsigned retryMinutes) override {
    const std::string address = a.address + (a.address6.empty() ? "" : ", " + a.address6);
    if (published) {
      dlg_.ShowTrayMessage(Sjis("新しいアドレス ") + address + Sjis(" を公開しました。"));
      return;
    }
    const std::string minutes = std::to_string(retryMinutes);
    dlg_.AppendLog("Address change not published; next try in " + minutes + (retryMinutes == 1 ? " minute" : " minutes") +
                   ".\r\n");
    dlg_.ShowTrayMessage(Sjis("新しいアドレス ") + address + Sjis(" を公開できませんでした。") + minutes +
                         Sjis(" 分後にもう一度試みます。"));
  }

  CMainDlg& dlg_;
  AdapterAddressSource source;
  schedule::AddressChangeWatch watch;
  platform::AddressWatch kernel;
  settings::PublishedAddresses ended;  // what the run that ended last published
  int interval = 0;                     // the "Change Interval" the watch started with
};

schedule::AddressChangeWatch& CMainDlg::ChangeWatch() {
  if (!m_addressChange) m_addressChange = std::make_shared<AddressChange>(*this);
  return m_addressChange->watch;
}

void CMainDlg::ApplyChangeCheck() {
  schedule::AddressChangeWatch& watch = ChangeWatch();
  AddressChange& change = *m_addressChange;
  if (m_bChangeCheck == 0) {
    watch.Stop();
    change.kernel.Stop();
    return;
  }
  if (watch.Started() && change.interval == m_nChangeInterval) return;
  if (!change.kernel.Running()) {
    std::string error;
    if (!change.kernel.Start(this, WM_ADDRESS_CHANGED, &error)) {
      AppendLog("Address changes cannot be watched: " + error + ".\r\n");
    }
  }
  change.interval = m_nChangeInterval;
  watch.Start(watch.Started() ? watch.Published() : settings::ReadLastPublished(), m_nChangeInterval);
}

void CMainDlg::OnAddressesChanged() {
  if (m_addressChange) m_addressChange->watch.OnAddressesMayHaveChanged();
}

void CMainDlg::OnAddressListFilled(const std::string& chosen) {
  if (m_addressChange) m_addressChange->source.OnListFilled(chosen);
}

void CMainDlg::OnChangeRunEnded(int kind, bool success) {
  if (m_addressChange) m_addressChange->watch.OnRunEnded(kind, success, m_addressChange->ended);
}
