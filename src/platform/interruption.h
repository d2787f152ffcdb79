#pragma once
// What an interruption removes: the working files this run holds.
// Implemented in posix/interruption_files.cpp and win32/interruption_files.cpp, on the table of
// interruption_slots.h.

#include <string_view>

namespace tolvandrick {

// A working file this run makes and holds (the runner's and Fixit.bat, the listing, the working
// copy): from now on, an interruption that ends the program (Ctrl-C, Ctrl-Break, a closed
// terminal or console window, a logoff or shutdown, SIGTERM, SIGHUP) removes it before the
// program ends. The name is made into the host's once, here, so that what the interruption does
// is a fixed list of removals. A kill that gives no notice (kill -9, a power loss) leaves it, and
// the program tells it by what it holds at the next start.
void hostRemoveOnInterruption(std::string_view programName);
// The file is gone, or is to stay: an interruption leaves it from now on.
void hostKeepOnInterruption(std::string_view programName);

}  // namespace tolvandrick
