#pragma once
// Plays the command interpreter for the outline flows: the commands they hand to RUN and the
// lines of Fixit.bat, done on the test's own folders, just far enough for the flows to go on.
// Listings come out in the classic layout. Names are matched without regard to letter case.
// interpreter_sim_test.cpp holds it to the stand-in on the lines the flows write.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/lines.h"
#include "support/program_fixture.h"
#include "support/screens.h"

namespace tolvandrick::testing {

class InterpreterSim {
  public:
    // home stands for %userprofile%, root for the root of the working directory's drive.
    InterpreterSim(std::filesystem::path home, std::filesystem::path root);

    void run(const ChildRun& child);

    // What "start" does with the file it names; nothing unless a test says.
    std::function<void(const std::filesystem::path&)> editor;
    // Every copy fails, as into a folder that cannot be written.
    bool copiesFail = false;

  private:
    void line(std::string_view text, std::filesystem::path& cwd);
    std::filesystem::path resolve(std::string_view name, const std::filesystem::path& cwd) const;
    void makeFolder(const std::string& name, const std::filesystem::path& cwd);
    void copy(const std::vector<std::string>& args, const std::filesystem::path& cwd);
    void dir(const std::vector<std::string>& args, const std::string& output,
             const std::filesystem::path& cwd);

    std::filesystem::path home_;
    std::filesystem::path root_;
};

// A fresh working directory, a home and a drive root of its own, and the interpreter played by
// InterpreterSim. The home is the program's too (HOME), where it looks for what the commands did
// below %userprofile%.
class OutlineFixture : public ProgramFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The data directory as the interpreter spells it out.
    std::filesystem::path dataDir() const;
    // Every entry of the working directory, by name.
    std::vector<std::string> workFiles() const;
    // Commands handed to RUN, the first n of them.
    Cp936Lines firstCommands(std::size_t n) const;

    std::filesystem::path home;
    std::filesystem::path root;
    InterpreterSim sim{"", ""};

  private:
    TemporaryFolder homeFolder_{"home"};
    TemporaryFolder rootFolder_{"root"};
    std::optional<std::string> savedHome_;
};

// A program of its own on a console of its own, with the interpreter simulated: for tables of
// cases that each need a fresh run beside the fixture's.
struct SimulatedProgram {
    explicit SimulatedProgram(InterpreterSim& sim) {
        starter.onRun([&sim](const ChildRun& child) { sim.run(child); });
    }
    VirtualTerminal screen;
    Console console{screen};
    RecordingStarter starter;
    Program program{console, starter};
};

}  // namespace tolvandrick::testing
