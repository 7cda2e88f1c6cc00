// The file pickers beside the template fields.
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/translate.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/template_name.h"

using platform::text::Tr;

std::string NameInSettingsDirectory(const std::string& dir, const std::string& path) {
  if (dir.empty()) return path;
  const std::string prefix = dir.back() == '/' ? dir : dir + "/";
  if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
  return path;
}

void CMainDlg::OnBrowseTemplate(int editId) {
  const bool html = editId == IDC_START_HTML || editId == IDC_END_HTML;
  // An HTML field may hold a list ("a.html;b.html"): the picker starts at its
  // first file and puts the chosen one in place of the whole field.
  std::string current = GetDlgItem(editId).GetText();
  if (const std::size_t semicolon = current.find(';'); semicolon != std::string::npos) current.resize(semicolon);
  const std::string filter =
      html ? Tr("HTMLﾌｧｲﾙ(*.html;*.htm)|*.html;*.htm|すべてのﾌｧｲﾙ(*)|*||")
           : Tr("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ(*)|*||");
  // The settings directory is the current one; the dialog moves it on OK.
  const std::string settingsDir = platform::files::GetCurrentDirectory();
  const std::string settingsDirNative = platform::files::GetCurrentDirectoryNative();
  platform::FileDialog dlg(html ? "html" : "txt", current, filter);
  const int result = dlg.DoModal();
  platform::files::SetCurrentDirectoryNative(settingsDirNative);
  if (result != IDOK) return;
  GetDlgItem(editId).SetText(NameInSettingsDirectory(settingsDir, dlg.GetPathName()));
}
