#include <algorithm>
#include <string>

#include "core/ascii.h"
#include "core/program_exit.h"
#include "core/texts.h"
#include "outline/code_lines.h"
#include "outline/messages.h"
#include "outline/outside_text.h"
#include "outline/path_steps.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "program/program.h"

namespace tolvandrick {
namespace {

// The exit status of a build stopped by a line it cannot make a folder from. The folders made
// so far stay; the status tells a calling script that the tree is not complete. The runtime
// error numbers (2 and up) are never 1.
constexpr int kBuildStopped = 1;

// The rows of the program's console window.
constexpr int kWindowRows = 22;

std::string_view faultDetail(codetext::LineFault fault) {
    return fault == codetext::LineFault::kNotUtf16 ? text::kNotUtf16Detail
                                                   : text::kUnconvertibleDetail;
}

// The runner's batch file lies in the working directory while every md runs.
bool namesTheRunnersBatch(std::string_view folder) {
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '.')) {
        folder.remove_suffix(1);
    }
    return ascii::equalIgnoringCase(folder, "Open.bat");
}

// Why md made no folder, as far as the disk tells: the missing parent is the walk's to say.
messages::NotMade whyNotMade(const std::string& folder) {
    if (steps::refusedByWindows(folder)) return messages::NotMade::kRefusedName;
    if (hostEntryExists(folder) || namesTheRunnersBatch(folder)) {
        return messages::NotMade::kFileThere;
    }
    if (hostNameTooLong(folder)) return messages::NotMade::kTooLong;
    return messages::NotMade::kUnknown;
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
    steps::TreeWalk walk(PATH, LAST, hostNameTooLong);
    // The window's own rows at least, for a terminal that grows during the build.
    messages::MissingFolders missing(std::max(console_.terminal().rows(), kWindowRows));
    std::int64_t lineNumber = 0;
    std::int64_t folders = 0;
    do {
        codetext::CodeLine line = lines.read();
        ++lineNumber;
        if (line.fault != codetext::LineFault::kNone) {
            stopBuilding(lineNumber, faultDetail(line.fault));
        }
        X = line.text;
        if (X.empty()) continue;
        NOW = 0;
        while (X.first() == '\t') {
            ++NOW;
            X.erase(1);
        }
        ++folders;
        const steps::Step step = walk.take(NOW, X.view(), line.tooLong);
        if (step.kind == steps::Step::Kind::kDepthJump) {
            stopBuilding(lineNumber, text::kDepthJumpDetail);
        }
        if (step.kind == steps::Step::Kind::kNotAsked) {
            missing.add(lineNumber, X, step.why);
            continue;
        }
        runShowing(
            step.command,
            messages::progressRow(folders, survey.outlineLines, X, console_.terminal().columns()),
            step.folder);
        // md says nothing the program could read; the disk answers by the interpreter's rules.
        if (!hostFolderExists(step.folder)) {
            missing.add(
                lineNumber, X,
                walk.madeNothing() ? messages::NotMade::kParentNotMade : whyNotMade(step.folder));
        }
    } while (!lines.atEnd());
    F.close();

    // The screen is cleared as the deletion's command would have cleared it.
    if (keepWorkingCopy_) {
        console_.clearScreen();
    } else {
        deleteWorkingCopy();
    }
    const Terminal& terminal = console_.terminal();
    for (const Str& row : missing.rows(terminal.rows(), terminal.columns()))
        console_.writeLine(row);
    console_.writeLine(text::kDoneAnyKey);
    console_.readKey();
}

// By the name the disk spells it with: a file of the user's in another letter case stays.
void Program::deleteWorkingCopy() {
    const std::string name = workingCopyName_.empty() ? X0.str() : workingCopyName_;
    RUN(Str("del " + outside::quoted(name)));
    hostKeepOnInterruption(name);
    own_.gone(name);
}

// The working copy the build run brought in goes, so that the same build can be started again
// once the line is mended; a file of the user's built in place stays.
void Program::stopBuilding(std::int64_t lineNumber, std::string_view detail) {
    if (F.isOpen()) F.close();
    if (!keepWorkingCopy_) deleteWorkingCopy();
    console_.clearScreen();
    console_.writeLine(messages::badLine(lineNumber, detail));
    console_.write(text::kProgramStops);
    console_.readKey();
    throw ProgramExit{kBuildStopped, ""};
}

}  // namespace tolvandrick
