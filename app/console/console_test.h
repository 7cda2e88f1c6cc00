// `--test ftp|mail|url N`: one step tried alone with the stored settings, as
// the advanced dialog's テスト buttons try it, without any window: the log on
// standard output, the exit status of --transfer. A plain URL entry is sent
// only after a "y" on standard input.
#pragma once

#include <string>

int RunTestFromCommandLine(const std::string& target, int entry);
