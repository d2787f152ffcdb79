#pragma once
// The host: the console's primitives and the child start of the platform, made once by main.
// Implemented in posix/host.cpp and win32/host.cpp.

#include <memory>
#include <string_view>

#include "platform/child_starter.h"
#include "platform/terminal.h"

namespace tolvandrick {

// Destroying the host gives the console back as it was found.
class Host {
  public:
    virtual ~Host() = default;
    virtual Terminal& terminal() = 0;
    virtual ChildStarter& starter() = 0;
    // Claims the working folder for this process, for as long as it runs: false when another
    // copy of the program holds it. The same folder reached another way (a link, another
    // letter case, another drive letter) is the same claim. The system releases it at every
    // end, and no child inherits it.
    virtual bool claimWorkingFolder() = 0;
};

// Throws ProgramExit with a report when the program cannot run here (no console).
std::unique_ptr<Host> makeHost();

// Shows the report the program ends with (CP936, CR LF lines) on its standard output, once the
// console is given back, below the rows of the last screen: in the user's charset on POSIX, as
// UTF-16 on a Windows console.
// A Windows console window opened for the program alone (a double-click in Explorer) waits for
// a key, so that it does not close before the report is read.
void hostShowReport(std::string_view report);

}  // namespace tolvandrick
