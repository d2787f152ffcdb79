#include <string>
#include <vector>

#include "core/texts.h"
#include "program.h"

namespace tolvandrick {
namespace {

// The 34 lines, without their line ends.
std::vector<std::string> tutorialLines() {
    std::vector<std::string> lines(text::kTutorialHead.begin(), text::kTutorialHead.end());
    for (const text::ExampleLine& line : text::kTutorialExample) {
        lines.push_back(std::string(static_cast<std::size_t>(line.depth), '\t') +
                        std::string(line.name));
    }
    lines.emplace_back(text::kTutorialClosing);
    return lines;
}

}  // namespace

void Program::STUDY() {
    const std::vector<std::string> lines = tutorialLines();
    // A Learn.Txt this run did not write is the user's, unless it is the tutorial as it stands.
    std::string tutorial;
    for (const std::string& line : lines) tutorial += line + "\r\n";
    if (!mayWrite("Learn.Txt", tutorial)) return leaveAsItIs("Learn.Txt");

    F.openForWriting("Learn.Txt");
    ownFiles_.wrote("Learn.Txt");
    for (const std::string& line : lines) F.writeLine(line);
    // Closed before the editor opens it, so the editor sees every line.
    F.close();
    RUN("start learn.txt");
}

}  // namespace tolvandrick
