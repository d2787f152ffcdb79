#pragma once
// The working files an interruption removes (hostRemoveOnInterruption in platform/interruption.h),
// and the end that the console's control handler makes of the program. The handler runs on a thread
// of its own while the program's thread goes on: from the moment it begins, the program's thread
// makes no file and starts no child any more (Making, holdIfEnding), so that nothing it makes comes
// back once removed.

#include <windows.h>

namespace tolvandrick::win32::interruption {

// The control handler's part, bounded: no file is made from now on; the child the program waits
// for (which the same Ctrl-C or closed window reached) is given a moment to end; then every file
// held is deleted. Returns at once if the program already ends.
void endProgram();

// The program's thread, before it makes a file or starts a child, and once a child has ended:
// while the handler ends the program, it waits here for the end.
void holdIfEnding();

// The program's thread while it makes a file or starts a child, from the check to the handle:
// the handler, once it begins, waits for the making to finish, so that it removes what was made
// rather than removing first and leaving what is made a moment later.
class Making {
  public:
    Making();  // holds for the end instead, if the program already ends
    ~Making();
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;
};

// The child being waited for, told while making it; its handle stays open until ended.
void started(HANDLE child);
void ended();

}  // namespace tolvandrick::win32::interruption
