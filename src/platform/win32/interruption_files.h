#pragma once
// The working files an interruption removes (hostRemoveOnInterruption in platform/host.h), and
// the end that the console's control handler makes of the program. The handler runs on a thread
// of its own while the program's thread goes on: from the moment it begins, the program's thread
// makes no file and starts no child any more (holdIfEnding), so that nothing it makes comes back
// once removed.

#include <windows.h>

namespace tolvandrick::win32::interruption {

// The control handler's part, bounded: no file is made from now on; the child the program waits
// for (which the same Ctrl-C or closed window reached) is given a moment to end; then every file
// held is deleted. Returns at once if the program already ends.
void endProgram();

// The program's thread, before it makes a file or starts a child, and once a child has ended:
// while the handler ends the program, it waits here for the end.
void holdIfEnding();

// The child being waited for, or null; the handle stays open until it is set back to null.
void waitingFor(HANDLE child);

}  // namespace tolvandrick::win32::interruption
