// Starting a registered program or opening a document, as the desktop's shell
// does for the program.
//
// The file (CP932, resolved like every file name of the program: relative to the
// current directory, letter case matched when the exact name does not exist) is
// started directly when it is an executable file; a bare name (no "/") is looked
// for in the current directory first, then on PATH. It is never run through a
// shell: the parameters are split into words as a shell splits them, nothing
// expanded (shell_words.h). Any other file, a folder or a URL is handed to the
// desktop's handler, xdg-open, without the parameters.
//
// The process starts in directory (the current directory when empty), in a
// session of its own and with default signal handling, and keeps none of the
// program's open files; it lives on after the program ends. A thread of its own
// waits for its end, so that no zombie stays behind.
//
// The window state: a Linux desktop has no way to be told how a program that is
// being started should show its first window (the window manager or compositor
// decides), so SW_SHOWMINIMIZED and SW_SHOWMAXIMIZED start it as SW_SHOWNORMAL.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// True when the process was started. Nothing is started when the file is empty
// or cannot be found or executed, the directory is not a folder, a quote in the
// parameters is not closed, or xdg-open is needed and missing. Returns at once,
// whatever the started program does.
bool ShellExecute(std::string_view file, std::string_view parameters, std::string_view directory, UINT showCmd);

}  // namespace platform
