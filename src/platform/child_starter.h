#pragma once
// The one thing the platform does for the command runner: start a command line as a child on
// the program's console, in its working directory, and wait for it to end.
// Implemented by PosixChildStarter (posix/child_start.cpp) and Win32ChildStarter
// (win32/child_start.cpp); the host (host.h) makes the one of its platform.

#include <string_view>

namespace tolvandrick {

class ChildStarter {
  public:
    virtual ~ChildStarter() = default;
    // Returns false when the child could not be started; the program does not look.
    virtual bool runAndWait(std::string_view commandLine) = 0;
};

}  // namespace tolvandrick
