#include "ui/ddx_index.h"

void DDX_CBIndex(platform::DataExchange& dx, int id, int& index) {
  platform::Control list = dx.m_pDlg->GetDlgItem(id);
  if (dx.m_bSaveAndValidate) {
    index = list.GetCurSel() < 0 ? 0 : list.GetCurSel();
  } else {
    list.SetCurSel(index);
  }
}
