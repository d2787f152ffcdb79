#pragma once
// The program's CP936 bytes and the UTF-16 of the wide Win32 functions. The wide functions read
// right whatever the ANSI, OEM and console code pages are, where the narrow ones take the bytes
// in a code page that is 936 only on Simplified-Chinese Windows.

#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::win32 {

// Nothing when the bytes are not valid CP936: a file name is taken whole or not at all.
std::optional<std::wstring> cp936ToWide(std::string_view cp936);

// For the screen: a byte that is no character shows as a mark of its own, the rest reads right.
std::wstring cp936ToWideShown(std::string_view cp936);

// A character that CP936 cannot hold becomes "?": for a name the program only shows.
std::string wideToCp936Shown(std::wstring_view wide);

}  // namespace tolvandrick::win32
