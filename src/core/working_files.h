#pragma once
// The program's working files in the working directory: which of them this run wrote, and so
// alone may overwrite or delete, and the shapes of the program's own ones, by which a file
// left by an earlier run is told from a user's file of the same name.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::working {

// The runner's batch file: "@echo off", the command, "del Open.bat", each line ended by CR LF.
std::array<std::string_view, 3> runnerBatchLines(std::string_view command);
// True for the bytes of a batch file the runner wrote, whatever its command.
bool isRunnerBatch(std::string_view bytes);

// The working files the farewell may delete, by the names its clean-up always used, in its
// order. new.txt and new.bat of the old list are written by nothing, so never named.
inline constexpr std::array<std::string_view, 4> kCleanUpNames = {"codes.txt", "learn.txt",
                                                                  "path.txt", "fixit.bat"};

// "del" and the names given, in their order; empty when there is none, for then there is
// nothing to delete.
std::string cleanUpCommand(const std::vector<std::string_view>& names);

// The working files this run has written and not deleted again. Names are compared without
// regard to ASCII letter case, as the interpreter compares them.
class OwnFiles {
  public:
    // This run created the file, or emptied it, and wrote it.
    void wrote(std::string_view name);
    // The file is no longer this run's to overwrite or delete: it deleted it, or leaves it to the
    // user (a code file kept because its copy did not arrive).
    void disown(std::string_view name);
    bool holds(std::string_view name) const;

  private:
    std::vector<std::string> names_;  // lower case
};

}  // namespace tolvandrick::working
