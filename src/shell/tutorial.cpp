#include <string>

#include "core/texts.h"
#include "program.h"

namespace tolvandrick {

void Program::STUDY() {
    F.openForWriting("Learn.Txt");
    for (std::string_view line : text::kTutorialHead) F.writeLine(line);
    for (const text::ExampleLine& line : text::kTutorialExample) {
        F.write(std::string(static_cast<std::size_t>(line.depth), '\t'));
        F.writeLine(line.name);
    }
    F.writeLine(text::kTutorialClosing);
    // Closed before the editor opens it, so the editor sees every line.
    F.close();
    RUN("start learn.txt");
}

}  // namespace tolvandrick
