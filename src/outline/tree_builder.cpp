#include <optional>
#include <string>

#include "core/program_exit.h"
#include "core/texts.h"
#include "outline/code_lines.h"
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

std::string_view faultDetail(codetext::LineFault fault) {
    return fault == codetext::LineFault::notUtf16 ? text::kNotUtf16Detail
                                                  : text::kUnconvertibleDetail;
}

}  // namespace

void Program::buildTree() {
    console_.clearScreen();
    console_.writeLine(text::kRunning);
    X = X0;

    // A first pass that decides how the lines are to be read and counts the folders to make.
    const codetext::Survey survey = codetext::surveyCodeFile(F, X);

    F.openForReading(X);
    codetext::CodeLines lines(F, survey.encoding);
    I = 0;
    J = 0;
    LAST = 0;
    PATH = "";
    const int columns = console_.terminal().columns();
    messages::MissingFolders missing(console_.terminal().rows(), columns);
    std::int64_t lineNumber = 0;
    std::int64_t folders = 0;
    HostFolderMaking making;
    do {
        codetext::CodeLine line = lines.read();
        ++lineNumber;
        if (line.fault != codetext::LineFault::none) {
            stopBuilding(lineNumber, faultDetail(line.fault));
        }
        X = line.text;
        if (X.empty()) continue;
        NOW = 0;
        while (X.first() == '\t') {
            ++NOW;
            X.erase(1);
        }
        // A control byte in a command line is not to be trusted to the interpreter at all.
        if (auto fault = codetext::nameFault(X)) {
            stopBuilding(lineNumber, messages::nameFaultDetail(fault->byte));
        }
        takePathStep(lineNumber);
        const Str command = steps::makeFolderCommand(PATH);
        ++folders;
        runShowing(command, messages::progressRow(folders, survey.outlineLines, X, columns));
        making.ran(command.view());
        // md says nothing the program could read; the disk answers by the interpreter's rules.
        if (!hostFolderExists(steps::folderNamed(command))) missing.add(lineNumber, X);
        LAST = NOW;
    } while (!lines.atEnd());
    F.close();

    if (!keepWorkingCopy_) RUN(Str("del " + outside::quoted(X0)));
    for (const Str& row : missing.rows()) console_.writeLine(row);
    console_.writeLine(text::kDoneAnyKey);
    console_.readKey();
}

// The new PATH from the previous one, LAST and NOW; a depth jump stops the build.
void Program::takePathStep(std::int64_t lineNumber) {
    if (NOW == LAST) {
        PATH = steps::siblingCutBack(PATH) + X;
    } else if (NOW == LAST + 1) {
        PATH = PATH + "\\" + X;
    } else if (NOW < LAST) {
        PATH = steps::backUpWalk(PATH, LAST, NOW) + X;
    } else {
        stopBuilding(lineNumber, text::kDepthJumpDetail);
    }
}

void Program::stopBuilding(std::int64_t lineNumber, std::string_view detail) {
    if (F.isOpen()) F.close();
    console_.clearScreen();
    console_.writeLine(messages::badLine(lineNumber, detail));
    console_.write(text::kProgramStops);
    console_.readKey();
    throw ProgramExit{kBuildStopped, ""};
}

}  // namespace tolvandrick
