// The file-open dialog as the program uses it: modal, without parent, built from
// Qt's own widgets (not the desktop's dialog), with Japanese labels.
//
// The filter is a "Desc|pattern|Desc2|pattern2||" text (file_filter.h); each
// description is shown as it stands and its patterns match file names without
// regard to letter case, since files copied from Windows disks are often named
// in capitals (BELL.WAV). A name typed without an extension gets the default one.
//
// OK makes the folder of the chosen file the process's current directory: the
// program expects the dialog to move it there, and dialogs that show a file
// dialog restore their own directory themselves. Cancel changes nothing.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class FileDialog {
 public:
  // defaultExt: without the dot ("wav"). fileName (CP932): the initial file name;
  // a name with a folder part opens the dialog in that folder (when it exists)
  // with the name selected, a bare name or an empty one in the current directory.
  FileDialog(std::string_view defaultExt, std::string_view fileName, std::string_view filter);

  // A dialog that names a file to write (it need not exist) rather than one to open.
  void SetSaving() { saving_ = true; }
  // Runs the dialog: IDOK when a file was chosen, IDCANCEL otherwise.
  int DoModal();

  // The chosen file's full path (CP932), after IDOK.
  const std::string& GetPathName() const { return path_; }

 private:
  std::string defaultExt_;
  std::string fileName_;
  std::string filter_;
  std::string path_;
  bool saving_ = false;
};

}  // namespace platform
