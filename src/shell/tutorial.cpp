#include <string>

#include "core/texts.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {

// The tutorial is for the user's own editor, so it is written in the charset the user's system
// uses (CP936 on Windows; on POSIX the locale's). Its example builds as it stands all the same:
// the tree builder reads UTF-8 code files too.
void Program::STUDY() {
    F.openForWriting("Learn.Txt");
    for (std::string_view line : text::kTutorialHead) F.writeLine(hostUserText(line));
    for (const text::ExampleLine& line : text::kTutorialExample) {
        F.write(std::string(static_cast<std::size_t>(line.depth), '\t'));
        F.writeLine(hostUserText(line.name));
    }
    F.writeLine(hostUserText(text::kTutorialClosing));
    // Closed before the editor opens it, so the editor sees every line.
    F.close();
    RUN("start learn.txt");
}

}  // namespace tolvandrick
