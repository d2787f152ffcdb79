#pragma once
// Starting a batch file the Windows way on POSIX: the name the program gives is found with
// the Windows name rules in the working directory and handed to the stand-in interpreter,
// which runs as a child on the same terminal while the program waits.

#include <string>
#include <string_view>

#include "exec/child_starter.h"

namespace tolvandrick::posix {

// The terminal's side of a child that shares it.
class TerminalHandover {
  public:
    virtual ~TerminalHandover() = default;
    // Output written, the user's own terminal settings back.
    virtual void handOver() = 0;
    // The program's settings again; the screen is as the child left it.
    virtual void takeBack() = 0;
};

// The program name of a command line: a quoted first word without its quotes, else the text
// up to the first blank.
std::string batchNameOf(std::string_view commandLine);

// The stand-in's place: beside the running program.
std::string interpreterBesideProgram();

class PosixChildStarter : public ChildStarter {
  public:
    PosixChildStarter(std::string interpreter, TerminalHandover& terminal)
        : interpreter_(std::move(interpreter)), terminal_(terminal) {}

    bool runAndWait(std::string_view commandLine) override;

  private:
    std::string interpreter_;
    TerminalHandover& terminal_;
};

}  // namespace tolvandrick::posix
