// Publishing on an address change, the window's side: the kernel's address
// watch posted to the window, the address source, the watch's timers, its run
// (a start notification whose log says why it started), the stored addresses
// and the word to the user.
//
// The address source follows "Address Source": the adapter address is the
// entry of list 1036 at the chosen position ("Adapter NO") after a refresh,
// which is what a run publishes; the public address is looked up, and since
// nothing announces its changes the watch asks again at each interval. The
// IPv6 address counts only when a start template publishes it.
#include <string>
#include <utility>

#include "notify/address/ipv6_use.h"
#include "notify/address/public_address.h"
#include "notify/run/transfer_run.h"
#include "notify/transfer_host.h"
#include "platform/address_watch.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "schedule/address_change.h"
#include "settings/last_published.h"
#include "ui/main_dlg.h"
#include "ui/window_messages.h"

using platform::text::Tr;

namespace {

// The IPv6 address a run would publish now, or what the run that ended
// published: empty unless a start template uses it.
std::string Ipv6ToPublish(CMainDlg& dlg, bool ofTheEndedRun) {
  if (!StartTemplatesUseIpv6(dlg.m_settings)) return {};
  return ofTheEndedRun ? dlg.Run().RunIpv6Address() : TransferRun::PublishedIpv6Address(dlg.m_settings);
}

// The addresses a run would publish now.
class PublishedAddressSource : public schedule::AddressSource {
 public:
  explicit PublishedAddressSource(CMainDlg& dlg) : dlg_(dlg) {}
  void Read(Done done) override {
    pending_ = std::move(done);
    if (!PublicChosen()) return dlg_.RefreshAddressList();
    lookup_.Start(dlg_.m_settings, [this](const PublicAddressResult& r) { Answer(r.found ? r.address : std::string()); });
  }
  void Cancel() override {
    pending_ = nullptr;
    lookup_.Cancel();
  }
  bool NeedsPolling() const override { return PublicChosen(); }
  // Any refresh's completion answers: the list is the same whoever asked.
  void OnListFilled(const std::string& chosen) {
    if (!PublicChosen()) Answer(chosen);
  }

 private:
  bool PublicChosen() const { return dlg_.m_settings.m_nAddressSource == 1; }
  void Answer(const std::string& address) {
    Done done = std::exchange(pending_, nullptr);
    if (!done) return;
    done({address, Ipv6ToPublish(dlg_, false)});
  }

  CMainDlg& dlg_;
  Done pending_;
  PublicAddressLookup lookup_;
};

}  // namespace

class CMainDlg::AddressChange : public schedule::AddressChangeHost, public RunListener {
 public:
  explicit AddressChange(CMainDlg& dlg) : dlg_(dlg), source(dlg), watch(*this, source) {
    dlg_.Run().AddRunListener(this);
  }
  ~AddressChange() override { dlg_.Run().RemoveRunListener(this); }

  void RunEnded(int kind, int flags) override {
    // What the run published, kept now: the list may be refreshed before the
    // posted message is handled.
    ended = {dlg_.Run().PublishedAddress(), Ipv6ToPublish(dlg_, true)};
    dlg_.PostMessage(WM_ADDRESS_RUN_ENDED, static_cast<WPARAM>(kind), flags == 0 ? 1 : 0);
  }

  void SetDueTimer(unsigned ms) override { dlg_.SetTimer(TIMER_ADDRESS_DUE, ms); }
  void KillDueTimer() override { dlg_.KillTimer(TIMER_ADDRESS_DUE); }
  void SetIntervalTimer(unsigned ms) override { dlg_.SetTimer(TIMER_ADDRESS_INTERVAL, ms); }
  void KillIntervalTimer() override { dlg_.KillTimer(TIMER_ADDRESS_INTERVAL); }
  bool RunBusy() const override { return dlg_.Run().TransferBusy(); }

  bool StartChangeRun(const std::string& reason) override {
    dlg_.UpdateData(TRUE);  // the list was just filled: the address is the new one
    if (!SetUpToSend(dlg_.m_settings)) return false;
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
      dlg_.ShowTrayMessage(Tr("新しいアドレス ") + address + Tr(" を公開しました。"));
      return;
    }
    const std::string minutes = std::to_string(retryMinutes);
    dlg_.AppendLog("Address change not published; next try in " + minutes + (retryMinutes == 1 ? " minute" : " minutes") +
                   ".\r\n");
    dlg_.ShowTrayMessage(Tr("新しいアドレス ") + address + Tr(" を公開できませんでした。") + minutes +
                         Tr(" 分後にもう一度試みます。"));
  }

  CMainDlg& dlg_;
  PublishedAddressSource source;
  schedule::AddressChangeWatch watch;
  platform::AddressWatch kernel;
  settings::PublishedAddresses ended;  // what the run that ended last published
  int interval = 0;                     // the "Change Interval" the watch started with
  int addressSource = 0;                // and the "Address Source"
};

schedule::AddressChangeWatch& CMainDlg::ChangeWatch() {
  if (!m_addressChange) m_addressChange = std::make_shared<AddressChange>(*this);
  return m_addressChange->watch;
}

void CMainDlg::ApplyChangeCheck() {
  schedule::AddressChangeWatch& watch = ChangeWatch();
  AddressChange& change = *m_addressChange;
  if (m_settings.m_bChangeCheck == 0) {
    watch.Stop();
    change.kernel.Stop();
    return;
  }
  if (watch.Started() && change.interval == m_settings.m_nChangeInterval && change.addressSource == m_settings.m_nAddressSource) return;
  if (!change.kernel.Running()) {
    std::string error;
    if (!change.kernel.Start(this, WM_ADDRESS_CHANGED, &error)) {
      AppendLog("Address changes cannot be watched: " + error + ".\r\n");
    }
  }
  change.interval = m_settings.m_nChangeInterval;
  change.addressSource = m_settings.m_nAddressSource;
  watch.Start(watch.Started() ? watch.Published() : settings::ReadLastPublished(), m_settings.m_nChangeInterval);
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
