#include <string>
#include <vector>

#include "core/working_files.h"
#include "platform/user_text.h"
#include "program/program.h"

namespace tolvandrick {

// The tutorial is for the user's own editor, so it is written in the charset the user's system
// uses (CP936 on Windows; on POSIX the locale's). Its example builds as it stands all the same:
// the tree builder reads UTF-8 code files too.
void Program::STUDY() {
    // A Learn.Txt this run did not write is the user's, unless it is the tutorial, whole or cut.
    if (!mayWrite("Learn.Txt")) return leaveAsItIs("Learn.Txt");

    const std::vector<std::string> lines = working::tutorialLines(hostUserText);
    F.openForWriting("Learn.Txt");
    ownFiles_.wrote("Learn.Txt");
    for (const std::string& line : lines) F.writeLine(line);
    // Closed before the editor opens it, so the editor sees every line.
    F.close();
    RUN("start learn.txt");
}

}  // namespace tolvandrick
