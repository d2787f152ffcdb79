#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {
namespace {

// The 34 lines in the user's charset, without their line ends.
std::vector<std::string> tutorialLines() {
    std::vector<std::string> lines;
    for (std::string_view line : text::kTutorialHead) lines.push_back(hostUserText(line));
    for (const text::ExampleLine& line : text::kTutorialExample) {
        lines.push_back(std::string(static_cast<std::size_t>(line.depth), '\t') +
                        hostUserText(line.name));
    }
    lines.push_back(hostUserText(text::kTutorialClosing));
    return lines;
}

}  // namespace

// The tutorial is for the user's own editor, so it is written in the charset the user's system
// uses (CP936 on Windows; on POSIX the locale's). Its example builds as it stands all the same:
// the tree builder reads UTF-8 code files too.
void Program::STUDY() {
    // A Learn.Txt this run did not write is the user's, unless it is the tutorial, whole or cut.
    if (!mayWrite("Learn.Txt")) return leaveAsItIs("Learn.Txt");

    const std::vector<std::string> lines = tutorialLines();
    F.openForWriting("Learn.Txt");
    ownFiles_.wrote("Learn.Txt");
    for (const std::string& line : lines) F.writeLine(line);
    // Closed before the editor opens it, so the editor sees every line.
    F.close();
    RUN("start learn.txt");
}

std::string Program::tutorialBytes() const {
    std::string tutorial;
    for (const std::string& line : tutorialLines()) tutorial += line + "\r\n";
    return tutorial;
}

}  // namespace tolvandrick
