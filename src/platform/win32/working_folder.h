#pragma once
// Whether cmd.exe can run in a working folder. Free of <windows.h>, so the rule is tested on any
// host (Wine has no network shares to start from).

#include <string_view>

namespace tolvandrick::win32 {

// folder: the working folder's full path, as GetCurrentDirectoryW gives it. cmd.exe takes a
// current directory only on a drive letter: started in a UNC path (\\server\share\folder, a
// double-click on a network share; \\?\UNC\server\share), it says it cannot and runs in
// %SystemRoot% instead. A drive letter behind the prefix of the Win32 namespaces (\\?\D:\x) is
// still a drive letter. An empty folder (one that could not be asked) is taken.
bool interpreterTakesFolder(std::wstring_view folder);

// Whether the working folder is the Windows folder or lies below it (System32 too): where a
// program starts when cmd.exe refused its folder, or an elevated one that was given none, and no
// place for a user's folders. Both paths full, as the system gives them (windows: GetWindows-
// DirectoryW); compared without regard to letter case or the prefix of the Win32 namespaces.
bool insideWindowsFolder(std::wstring_view folder, std::wstring_view windows);

}  // namespace tolvandrick::win32
