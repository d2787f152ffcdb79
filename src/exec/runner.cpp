#include "core/text_file.h"
#include "core/working_files.h"
#include "program.h"

namespace tolvandrick {

void Program::RUN(Str command) {
    console_.clearScreen();
    TextFile batch;  // the runner's own file, never the shared F
    batch.openForWriting("Open.bat");
    for (std::string_view line : working::runnerBatchLines(command)) batch.writeLine(line);
    batch.close();
    EXE("Open.bat");
}

void Program::EXE(Str batchName) {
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
    starter_.runAndWait(commandLine);
    console_.clearScreen();
}

}  // namespace tolvandrick
