#pragma once
// Programs on pseudo-terminals: the program under test as a user starts it (keys in, screens
// out), and a terminal that only swallows what is written to it.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace tolvandrick::bench {

class Reaper;

// A pseudo-terminal whose output nobody looks at, read all the time so that no writer waits.
class DrainedTerminal {
  public:
    DrainedTerminal();
    ~DrainedTerminal();
    DrainedTerminal(const DrainedTerminal&) = delete;
    DrainedTerminal& operator=(const DrainedTerminal&) = delete;
    int slave() const { return slave_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
};

// What to start: the command (looked up in PATH), its whole environment, its working folder.
struct Launch {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    std::filesystem::path folder;
};

// A program on an 80x22 terminal of its own (a new session whose controlling terminal is the
// slave side), started with posix_spawn as the floors are, so the bench's own size costs
// nothing. While it waits for a screen it reaps whatever child has ended.
class PtyProgram {
  public:
    PtyProgram(const Launch& launch, Reaper& reaper);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Reads until `text` has appeared after the last call's mark; false on time-out or exit.
    bool waitFor(const std::string& text, double timeoutSeconds);
    // 1 when `wanted` shows up, 2 when one of `failures` does, 0 on time-out or exit. Only the
    // new bytes are searched, so a long build costs the reader nothing per screen.
    int waitForEither(const std::string& wanted, const std::vector<std::string>& failures,
                      double timeoutSeconds);
    void send(const std::string& keys);
    // Waits for the program's end; its status as a shell gives it.
    int waitForExit();
    // The last screens, for a report of what went wrong.
    std::string tail() const;

  private:
    bool readSome(int waitMs);
    void trim(std::size_t& from);

    Reaper& reaper_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string seen_;
    std::size_t mark_ = 0;
};

// The bench's own environment without the variables named, then the entries given.
std::vector<std::string> environmentWith(const std::vector<std::string>& dropped,
                                         const std::vector<std::string>& added);

}  // namespace tolvandrick::bench
