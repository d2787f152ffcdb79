#include "exec/runner.h"

#include "core/working_files.h"
#include "exec/text_file.h"
#include "platform/interruption.h"

namespace tolvandrick {
namespace {

constexpr int kStartAttempts = 3;

}  // namespace

void CommandRunner::run(Str command, std::string_view row, std::string_view madeFolder) {
    console_.clearScreen();
    // Written with the clear, before the child starts: the child draws nothing over it unless
    // its command has something to say.
    if (!row.empty()) console_.write(row);
    // While the program runs, Open.bat is its own: every command writes it anew.
    if (!batchHeld_) {
        hostRemoveOnInterruption("Open.bat");
        batchHeld_ = true;
    }
    TextFile batch;  // the runner's own file, never the shared F
    batch.openForWriting("Open.bat");
    for (std::string_view line : working::runnerBatchLines(command)) batch.writeLine(line);
    batch.close();
    runBatch("Open.bat", BatchFacts{madeFolder});
}

void CommandRunner::runBatch(Str batchName, const BatchFacts& facts) {
    ShortString<255> quoted;
    if (batchName.view().find('"') == std::string_view::npos) {
        quoted = "\"";
        quoted += batchName;
        quoted += "\"";
    } else {
        quoted = batchName;
    }
    std::string commandLine(quoted.view());
    commandLine += "  ";  // then the (always empty) parameter text
    // A start that failed ran nothing, so trying again cannot run a command twice; and a start
    // can fail for a moment (Wine fails one now and then with an internal error), which would
    // leave that line's folder unmade.
    for (int attempt = 1; !starter_.runAndWait(commandLine, facts) && attempt < kStartAttempts;
         ++attempt) {
    }
    console_.clearScreen();
}

}  // namespace tolvandrick
