#pragma once
// What a platform hands the program: its console primitives and its child start. Destroying
// the host gives the console back as it was found.

#include <memory>

#include "exec/child_starter.h"
#include "exec/terminal.h"

namespace tolvandrick {

class Host {
  public:
    virtual ~Host() = default;
    virtual Terminal& terminal() = 0;
    virtual ChildStarter& starter() = 0;
};

// Throws ProgramExit with a report when the program cannot run here (no console).
std::unique_ptr<Host> makeHost();

}  // namespace tolvandrick
