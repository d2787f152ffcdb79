#pragma once
// A program run on the virtual console with a recording child start, in a fresh temporary
// working directory of its own, with a home folder of its own (HOME), where the record of the
// program's own files lies in its data directory: never the user's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/program_exit.h"
#include "exec/console.h"
#include "program/program.h"
#include "support/recording_starter.h"
#include "support/screens.h"
#include "support/temporary_folder.h"
#include "support/virtual_terminal.h"

namespace tolvandrick::testing {

// HOME is a fresh folder from before the program is made until after it is gone (it writes the
// record at its end), and USERPROFILE is unset meanwhile.
struct HomeOfItsOwn {
    HomeOfItsOwn() {
        for (const char* variable : {"HOME", "USERPROFILE"}) {
            if (const char* given = std::getenv(variable)) saved.emplace_back(variable, given);
        }
        setenv("HOME", folder.path().c_str(), 1);
        unsetenv("USERPROFILE");
    }
    ~HomeOfItsOwn() {
        unsetenv("HOME");
        for (const auto& [variable, value] : saved) setenv(variable, value.c_str(), 1);
    }
    HomeOfItsOwn(const HomeOfItsOwn&) = delete;
    HomeOfItsOwn& operator=(const HomeOfItsOwn&) = delete;
    TemporaryFolder folder{"profile"};
    std::vector<std::pair<const char*, std::string>> saved;
};

class ProgramFixture : public InTemporaryFolder {
  protected:
    // The data directory below the home folder, where the record lies.
    std::filesystem::path recordFolder() const {
        return home_.folder.path() / "Application Data" / "Vantoq" / "Tolvandrick";
    }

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

    HomeOfItsOwn home_;
    VirtualTerminal terminal;
    Console console{terminal};
    RecordingStarter starter;
    Program program{console, starter};
    std::string exitReport;
};

}  // namespace tolvandrick::testing
