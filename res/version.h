// The program's version line: shown by the version dialog and the value of the
// template keyword %TAVEK_VER%. UTF-8 here; turn it into CP932 with text::Sjis.
#pragma once

inline constexpr const char* kVersionLine = "TAVEK Version 0.9β7";
