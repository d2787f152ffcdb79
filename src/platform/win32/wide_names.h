#pragma once
// The program's CP936 names as the wide (UTF-16) names of the Win32 file functions, and back:
// the wide functions answer under every ANSI code page alike.

#include <string>
#include <string_view>

namespace tolvandrick::win32 {

// Every CP936 byte sequence converts; one that forms no character becomes U+FFFD, which no
// file name holds.
std::wstring wideFromCp936(std::string_view cp936);
// A character that CP936 cannot hold becomes "?", as a console shows it.
std::string cp936FromWide(std::wstring_view wide);

}  // namespace tolvandrick::win32
