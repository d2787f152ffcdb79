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
    // A Learn.Txt that is not the tutorial the program left there is the user's: one the user
    // wrote, or the tutorial with the user's changes saved into it.
    if (!mayWrite("Learn.Txt")) return leaveAsItIs("Learn.Txt");

    const std::vector<std::string> lines = working::tutorialLines(hostUserText);
    own_.making("Learn.Txt", record::Kind::kTutorial);
    F.openForWriting("Learn.Txt");
    for (const std::string& line : lines) F.writeLine(line);
    // Closed before the editor opens it, so the editor sees every line.
    F.close();
    own_.made("Learn.Txt");
    RUN("start learn.txt");
}

}  // namespace tolvandrick
