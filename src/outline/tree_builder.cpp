#include <optional>
#include <string>

#include "core/program_exit.h"
#include "core/texts.h"
#include "outline/code_text.h"
#include "outline/messages.h"
#include "outline/outside_text.h"
#include "outline/path_steps.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {
namespace {

// The exit status of a build stopped by a line it cannot make a folder from. The folders made
// so far stay; the status tells a calling script that the tree is not complete. The runtime
// error numbers (2 and up) are never 1.
constexpr int kBuildStopped = 1;

}  // namespace

void Program::buildTree() {
    console_.clearScreen();
    console_.writeLine(text::kRunning);
    X = X0;

    // A first pass that only decides how the lines are to be read.
    codetext::EncodingVote vote;
    F.openForReading(X);
    do {
        vote.line(F.readLine());
    } while (!vote.settled() && !F.atEnd());
    F.close();
    const bool utf8 = vote.utf8();

    F.openForReading(X);
    I = 0;
    J = 0;
    LAST = 0;
    PATH = "";
    std::int64_t lineNumber = 0;
    HostFolderMaking making;
    do {
        X = F.readLine();
        ++lineNumber;
        if (utf8) {
            std::optional<std::string> cp936 =
                utf8ToCp936(codetext::utf8LineText(X, lineNumber == 1));
            if (!cp936) stopBuilding(lineNumber, text::kUnconvertibleDetail);
            X = *cp936;
        }
        if (X.empty()) continue;
        NOW = 0;
        while (X.first() == '\t') {
            ++NOW;
            X.erase(1);
        }
        if (NOW == LAST) {
            PATH = steps::siblingCutBack(PATH) + X;
        } else if (NOW == LAST + 1) {
            PATH = PATH + "\\" + X;
        } else if (NOW < LAST) {
            PATH = steps::backUpWalk(PATH, LAST, NOW) + X;
        } else {
            stopBuilding(lineNumber, text::kDepthJumpDetail);
        }
        const Str command = steps::makeFolderCommand(PATH);
        RUN(command);
        making.ran(command.view());
        LAST = NOW;
    } while (!F.atEnd());
    F.close();

    if (!keepWorkingCopy_) RUN(Str("del " + outside::quoted(X0)));
    console_.writeLine(text::kDoneAnyKey);
    console_.readKey();
}

void Program::stopBuilding(std::int64_t lineNumber, std::string_view detail) {
    F.close();
    console_.clearScreen();
    console_.writeLine(messages::badLine(lineNumber, detail));
    console_.write(text::kProgramStops);
    console_.readKey();
    throw ProgramExit{kBuildStopped, ""};
}

}  // namespace tolvandrick
