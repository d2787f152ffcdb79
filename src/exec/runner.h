#pragma once
// The command runner behind RUN and EXE: a command is written into the runner's batch file,
// Open.bat, which the command interpreter runs as a child on the program's console, in its
// working directory, while the program waits. The screen is blank after every command.

#include <string_view>

#include "core/short_string.h"
#include "exec/console.h"
#include "platform/child_starter.h"

namespace tolvandrick {

class CommandRunner {
  public:
    CommandRunner(Console& console, ChildStarter& starter) : console_(console), starter_(starter) {}

    // RUN: clears the screen, writes row on it when one is given (a build's progress), writes
    // the command into Open.bat and runs that. madeFolder: the folder a build's md command
    // makes, as the interpreter reads it, for the platform (platform/child_starter.h).
    void run(Str command, std::string_view row = {}, std::string_view madeFolder = {});
    // EXE: runs the batch file as a child and waits for its end, then clears the screen.
    void runBatch(Str batchName) { runBatch(batchName, {}); }

  private:
    void runBatch(Str batchName, const BatchFacts& facts);

    Console& console_;
    ChildStarter& starter_;
    // While the program runs, Open.bat is held for an interruption to remove.
    bool batchHeld_ = false;
};

}  // namespace tolvandrick
