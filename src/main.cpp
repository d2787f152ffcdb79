#include <cstdio>

#include "core/program_exit.h"
#include "exec/console.h"
#include "platform/host.h"
#include "program.h"

int main() {
    using namespace tolvandrick;
    ProgramExit ending;
    try {
        std::unique_ptr<Host> host = makeHost();
        try {
            Console console(host->terminal());
            Program program(console, host->starter());
            program.main(host->claimWorkingFolder());
        } catch (const ProgramExit& exit) {
            ending = exit;
        }
        host.reset();  // the console is given back before the report is shown
    } catch (const ProgramExit& exit) {
        ending = exit;
    }
    if (!ending.report.empty()) {
        std::FILE* out = ending.onStandardError ? stderr : stdout;
        std::fwrite(ending.report.data(), 1, ending.report.size(), out);
        std::fflush(out);
    }
    return ending.status;
}
