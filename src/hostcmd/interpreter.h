#pragma once
// The stand-in for the Windows command interpreter: runs one batch file line by line.

#include <string>
#include <string_view>
#include <vector>

#include "hostcmd/batch_file.h"
#include "hostcmd/batch_line.h"

namespace tolvandrick::hostcmd {

// What a command throws when it cannot go on; the interpreter prints it and goes on with the
// next command.
struct Complaint {
    std::string text;
};
[[noreturn]] void fail(std::string text);

class Interpreter;
// A command gets the text after its own name and gives the error level.
using Verb = int (*)(Interpreter&, std::string_view arguments);

class Interpreter {
  public:
    // arguments[0] is the batch file's name as invoked.
    Interpreter(const std::string& batchHostPath, std::vector<std::string> arguments);

    // Runs the batch file to its end and gives the last error level.
    int run();

    // A complaint on standard error, then a line end.
    void complain(std::string_view cp936);
    // Runs f; a complaint it throws is printed. False when it complained.
    template <typename F>
    bool attempt(F&& f) {
        try {
            f();
            return true;
        } catch (const Complaint& c) {
            complain(c.text);
            return false;
        }
    }

    bool echoOn = true;
    void endBatch() { ended_ = true; }

  private:
    void runLine(const std::string& line);
    int runChain(const std::vector<Command>& commands);
    int runCommand(const Command& command, int input, int output);
    int dispatch(std::string_view text);
    std::optional<std::string> variable(std::string_view name) const;

    BatchFile batch_;
    Expansion expansion_;
    int errorLevel_ = 0;
    bool ended_ = false;
};

// The current folder as an absolute host path.
std::string currentFolder();
// A host path made absolute against the current folder.
std::string absolutePath(const std::string& hostPath);

}  // namespace tolvandrick::hostcmd
