#pragma once
// A program run on the virtual console with a recording child start, in a fresh temporary
// working directory of its own.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/program_exit.h"
#include "exec/console.h"
#include "program/program.h"
#include "support/recording_starter.h"
#include "support/screens.h"
#include "support/temporary_folder.h"
#include "support/virtual_terminal.h"

namespace tolvandrick::testing {

class ProgramFixture : public InTemporaryFolder {
  protected:
    // Runs f; returns the exit status when the program ended, nothing when f returned.
    // Running out of keys fails the test.
    template <typename F>
    std::optional<int> run(F&& f) {
        try {
            f();
        } catch (const ProgramExit& exit) {
            exitReport = exit.report;
            return exit.status;
        } catch (const KeysRanOut& e) {
            ADD_FAILURE() << e.what() << "\n" << described(terminal.screen());
        }
        return std::nullopt;
    }

    VirtualTerminal terminal;
    Console console{terminal};
    RecordingStarter starter;
    Program program{console, starter};
    std::string exitReport;
};

}  // namespace tolvandrick::testing
