// tolvandrick-cmd: runs one batch file the way the Windows command interpreter would, for the
// POSIX build of the program. Called as "tolvandrick-cmd <host path of the batch file>", in the
// working folder, on the program's terminal.

#include <signal.h>

#include <string>
#include <vector>

#include "hostcmd/cmd_texts.h"
#include "hostcmd/interpreter.h"
#include "hostcmd/output.h"
#include "platform/posix/cpu_pinning.h"
#include "platform/posix/windows_names.h"

int main(int argc, char** argv) {
    using namespace tolvandrick;
    // Started on the program's CPU, it runs on the user's CPUs from here on, and so does whatever
    // it starts.
    posix::takeBackHandedDownCpus();
    // The program starts it with SIGTSTP blocked, so that no stop request stops it before it
    // runs; from here on the suspend key stops it with the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (argc < 2) {
        hostcmd::complainText(std::string(hostcmd::text::kSyntax) + "\r\n");
        return 1;
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(winnames::inCp936(argv[i]));
    hostcmd::Interpreter interpreter(argv[1], std::move(arguments));
    return interpreter.run();
}
