#pragma once
// Whether the program's console window outlives the program long enough to be read. Free of
// <windows.h>, so the rule is tested on any host.

#include <cstdint>

namespace tolvandrick::win32 {

// True when the program, at its end, waits for a key before its window closes: it ends on what
// the user must be able to read (endsOnReport: a report, or the help or the version written on
// the console), and the console's process list holds the program alone, so the window was
// opened for it (a double-click in Explorer, a shortcut) and closes with it. A console shared
// with the shell the program was started from stays open by itself; a process list that cannot
// be read (0) means there is no console to wait in.
bool waitsBeforeWindowCloses(std::uint32_t processesOnConsole, bool endsOnReport);

}  // namespace tolvandrick::win32
