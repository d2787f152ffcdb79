#include <string>
#include <vector>

#include "core/bilingual.h"
#include "core/program_exit.h"
#include "core/stream_texts.h"
#include "exec/console.h"
#include "platform/host.h"
#include "platform/start_up.h"
#include "platform/user_text.h"
#include "program/program.h"
#include "shell/command_line.h"

namespace {

// --help, --version and the usage faults: answered without a console.
int answer(const tolvandrick::CommandLineAnswer& answer) {
    using namespace tolvandrick;
    if (!answer.complaint.empty()) hostWriteUserText(2, answer.complaint);
    if (!answer.output.empty()) {
        if (!hostWriteUserText(1, answer.output)) {
            hostWriteUserText(2, errorLine(text::kOutputFailed));
            return 1;
        }
        hostAnswered();
    }
    return answer.status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tolvandrick;
    // Everything said outside the screens, from the first refusal on, in the user's language.
    setRunLanguage(hostLanguage());
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(cp936FromUserText(argv[i]));
    const std::string dataDirectory = hostDataDirectoryShown();
    const CommandLineAnswer asked =
        answerCommandLine(arguments, {hostCommandLineRules(), runLanguage(), dataDirectory});
    if (!asked.interactive) return answer(asked);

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
    // A program that did not run says why on the standard error; any other report goes below
    // its last screen.
    if (ending.onStandardError) {
        hostWriteUserText(2, ending.report);
    } else {
        hostShowReport(ending.report);
    }
    return ending.status;
}
