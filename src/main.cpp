#include "core/program_exit.h"
#include "exec/console.h"
#include "platform/host.h"
#include "program.h"

namespace {

// A report goes below whatever the screen shows, never over the rows of a menu: from the bottom
// row a line break scrolls the screen up and leaves the cursor on a fresh row beneath it.
void makeRoomForReport(tolvandrick::Terminal& terminal) {
    terminal.moveCursor(1, terminal.rows());
    terminal.write("\r\n");
}

}  // namespace

int main() {
    using namespace tolvandrick;
    ProgramExit ending;
    try {
        std::unique_ptr<Host> host = makeHost();
        try {
            Console console(host->terminal());
            Program program(console, host->starter());
            program.main();
        } catch (const ProgramExit& exit) {
            ending = exit;
            if (!ending.report.empty()) makeRoomForReport(host->terminal());
        }
        host.reset();  // the console is given back before the report is shown
    } catch (const ProgramExit& exit) {
        ending = exit;
    }
    hostShowReport(ending.report);
    return ending.status;
}
