#pragma once
// The one thing the platform does for the command runner: start a command line as a child on
// the program's console, in its working directory, and wait for it to end.
// Implemented by PosixChildStarter (posix/child_start.cpp) and Win32ChildStarter
// (win32/child_start.cpp); the host (host.h) makes the one of its platform.

#include <string_view>

namespace tolvandrick {

// What the program knows of the batch file it starts, handed down so that the platform never
// reads the file back or parses its command to learn it.
struct BatchFacts {
    // The folder that the runner's md command of a build makes, as the interpreter reads its
    // argument (CP936, Windows spelling); empty for every other batch file and command.
    std::string_view madeFolder;
};

class ChildStarter {
  public:
    virtual ~ChildStarter() = default;
    // Returns false when the child could not be started; the program does not look.
    virtual bool runAndWait(std::string_view commandLine, const BatchFacts& facts) = 0;
};

}  // namespace tolvandrick
