// tolvandrick-cmd: runs one batch file the way the Windows command interpreter would, for the
// POSIX build of the program. Called as "tolvandrick-cmd <host path of the batch file>", in the
// working folder, on the program's terminal.

#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hostcmd/cmd_texts.h"
#include "hostcmd/interpreter.h"
#include "hostcmd/output.h"
#include "platform/posix/cpu_pinning.h"
#include "platform/posix/letter_case.h"
#include "platform/posix/windows_names.h"

int main(int argc, char** argv) {
    using namespace tolvandrick;
    // Started on the program's CPU, it runs on the user's CPUs from here on, and so does whatever
    // it starts.
    posix::takeBackHandedDownCpus();
    // The program starts it with every signal blocked, so that no stop request stops it before
    // it runs; from here on the suspend key stops it with the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (argc < 2) {
        hostcmd::complainText(std::string(hostcmd::text::kSyntax) + "\r\n");
        return 1;
    }
    // The program's word that a new name has no twin in its folder spares reading that folder.
    winnames::HandedDownName handedDown(std::getenv(winnames::kNewNameVariable.data()));
    winnames::useKnowledge(&handedDown);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(winnames::inCp936(argv[i]));
    hostcmd::Interpreter interpreter(argv[1], std::move(arguments));
    // Every file of the run is closed by now, and its output written: what it holds in memory
    // goes with the process, not freed piece by piece first.
    std::_Exit(interpreter.run());
}
