#pragma once
// Starting a batch file the Windows way on POSIX: the name the program gives is found with
// the Windows name rules in the working directory and handed to the stand-in interpreter,
// which runs as a child on the same terminal while the program waits.

#include <string>
#include <string_view>
#include <vector>

#include "platform/child_starter.h"
#include "platform/posix/cpu_pinning.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::posix {

// What a child needs of the terminal it shares: all of it, the user's own settings and modes
// (a command that may run a program of the user's), or only the program's output written
// first, for a command that reads no key and draws no screen of its own (a build's md: the
// stand-in's answers end their lines themselves).
enum class ChildNeeds { kTerminal, kOutputOnly };

// The terminal's side of a child that shares it.
class TerminalHandover {
  public:
    virtual ~TerminalHandover() = default;
    // Output written, and for kTerminal the user's own terminal settings back.
    virtual void handOver(ChildNeeds needs) = 0;
    // The program's settings again; the screen is as the child left it.
    virtual void takeBack() = 0;
    // A stop request came while the child runs: the user's screen back, the program stopped
    // until it is continued, and the terminal the child's again.
    virtual void stopWhileHandedOver() = 0;
};

// The program name of a command line: a quoted first word without its quotes, else the text
// up to the first blank.
std::string batchNameOf(std::string_view commandLine);

// The stand-in's place: beside the running program.
std::string interpreterBesideProgram();
// Where the stand-in is looked for, in this order: where an installation put it, by its path
// from the program's folder (set at build time), then beside the program, as in the build tree.
std::vector<std::string> interpreterPlaces();
// The first of them that can be run, else the last.
std::string interpreterPlace();

class PosixChildStarter : public ChildStarter {
  public:
    // localeCharset: the charset the program's locale gives, handed to the child; none when
    // empty.
    PosixChildStarter(std::string interpreter, TerminalHandover& terminal,
                      const std::string& localeCharset = {});

    bool runAndWait(std::string_view commandLine, const BatchFacts& facts) override;

  private:
    std::vector<char*> childEnvironment(const PinnedToThisCpu& pin);

    std::string interpreter_;
    TerminalHandover& terminal_;
    std::string charsetEntry_;  // "TOLVANDRICK_CHARSET=...", or empty
    cpu_set_t handedCpus_{};
    std::string cpusEntry_;               // "TOLVANDRICK_CPUS=..." for handedCpus_, or empty
    std::string newNameEntry_;            // "TOLVANDRICK_NEW_NAME=..." for this start, or empty
    std::vector<char*> seenEnvironment_;  // the program's environment when last looked at
    std::vector<char*> keptEnvironment_;  // what of it the child is given
};

}  // namespace tolvandrick::posix
