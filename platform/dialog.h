// A dialog built from a dialog template: every control created at its position
// (dialog units converted with the dialog font's metrics), reachable by id, and
// raising WM_COMMAND (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, CBN_DROPDOWN) and WM_NOTIFY
// (NM_CLICK, NM_DBLCLK) through WindowProc. Enter sends the default button's
// command (IDOK unless the template names another), or clicks the focused button;
// Esc and the close box send IDCANCEL. The default processing runs IDOK to OnOK
// and IDCANCEL to OnCancel.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/control.h"
#include "platform/window.h"

namespace res {
struct DialogTemplate;
}

namespace platform {

class DataExchange;

class Dialog : public Window {
 public:
  explicit Dialog(int templateId);
  // A dialog from a template the caller keeps alive (tests build their own).
  explicit Dialog(const res::DialogTemplate& tpl);
  ~Dialog() override;

  // Builds the window, runs OnInitDialog and the modal loop; returns EndDialog's result.
  int DoModal();
  // Builds and shows the window and runs OnInitDialog without a loop of its own
  // (tests; the window then lives until EndDialog or destruction).
  void Create();
  void EndDialog(int result);
  // Makes this dialog the application's main window: its modal run blocks no
  // other window of the application (its notification-area icon, say).
  void SetMainWindow();
  bool IsCreated() const;
  bool IsModalRunning() const;

  // TRUE: controls into members; FALSE: members into controls.
  bool UpdateData(bool saveAndValidate = true);
  Control GetDlgItem(int id) const;

  void SetWindowText(std::string_view text);
  std::string GetWindowText() const;
  void SetIcon(int iconId);

  // Outer rectangle in screen coordinates.
  RECT GetWindowRect() const;
  bool IsIconic() const;
  bool IsWindowVisible() const;
  void ShowWindow(UINT showCmd);
  // Applies the placement: the normal rectangle (outer, screen coordinates) and the show command.
  void SetWindowPlacement(const WINDOWPLACEMENT& wp);
  void SetForegroundWindow();

  // Dialog units to pixels, with the dialog font's base units.
  int DluToPixelX(int x) const;
  int DluToPixelY(int y) const;
  // The dialog font's base units (average character width, height) in pixels.
  int BaseUnitX() const;
  int BaseUnitY() const;

  // Saves a picture of the window as PNG (a grab of the widget; works offscreen).
  bool SaveScreenshot(const std::string& pngPath) const;

 protected:
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(DataExchange& dx);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Build();
  void Destroy();
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The direction and target of one UpdateData.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate) : m_pDlg(&dialog), m_bSaveAndValidate(saveAndValidate) {}
  Dialog* m_pDlg;
  bool m_bSaveAndValidate;
};

// Edit or static text.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// Check box: 0 or 1.
void DDX_Check(DataExchange& dx, int id, int& value);
// List box: reads the selected item's text (empty when none); writing selects the
// first item that begins with the value.
void DDX_LBString(DataExchange& dx, int id, std::string& value);
// Drop-down list: the same rules as the list box.
void DDX_CBString(DataExchange& dx, int id, std::string& value);

// Multiplies and divides with rounding, as the dialog-unit conversion does.
int MulDiv(int number, int numerator, int denominator);

}  // namespace platform
