#include <algorithm>
#include <optional>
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

// What keeps a name out of every command: a control byte, or a ":", which would make the name
// drive-relative ("c:d" makes d in the current folder of drive C).
std::optional<messages::NotMade> nameNeverRun(std::string_view name) {
    if (auto fault = codetext::nameFault(name)) {
        return fault->byte == '\t' ? messages::NotMade::kTabInName
                                   : messages::NotMade::kControlByte;
    }
    if (name.find(':') != std::string_view::npos) return messages::NotMade::kRefusedName;
    return std::nullopt;
}

// The runner's batch file lies in the working directory while every md runs.
bool namesTheRunnersBatch(std::string_view folder) {
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '.')) {
        folder.remove_suffix(1);
    }
    return ascii::equalIgnoringCase(folder, "Open.bat");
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
    unasked_.reset();
    notMadeDepth_.reset();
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
        if (std::optional<messages::NotMade> why = takePathStep(lineNumber, line.tooLong)) {
            missing.add(lineNumber, X, *why);
            LAST = NOW;
            continue;
        }
        const Str command = steps::makeFolderCommand(PATH);
        runShowing(command, messages::progressRow(folders, survey.outlineLines, X,
                                                  console_.terminal().columns()));
        // md says nothing the program could read; the disk answers by the interpreter's rules.
        const std::string folder = steps::folderNamed(command);
        if (!hostFolderExists(folder)) {
            missing.add(lineNumber, X, whyNotMade(folder));
            if (!notMadeDepth_) notMadeDepth_ = NOW;
        }
        LAST = NOW;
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

// The new PATH from the previous one, LAST and NOW; a depth jump stops the build. A line whose
// folder no command may ask for is not run: it, and every line below it, are named instead, and
// PATH stays the path of the folder made last, so that the lines after them find their place.
// A line too long to keep whole names another folder than its own.
std::optional<messages::NotMade> Program::takePathStep(std::int64_t lineNumber, bool lineTooLong) {
    if (NOW > LAST + 1) stopBuilding(lineNumber, text::kDepthJumpDetail);
    if (notMadeDepth_ && NOW <= *notMadeDepth_) notMadeDepth_.reset();
    const std::optional<messages::NotMade> ownFault =
        lineTooLong ? messages::NotMade::kTooLong : nameNeverRun(X);
    std::string path;
    if (unasked_ && NOW > unasked_->depth) {
        return ownFault ? ownFault : messages::NotMade::kParentNotMade;
    }
    if (unasked_) {
        // The line that was not run stood at unasked_->depth, on the path given: as if its name
        // had been one without a backslash.
        path = steps::nextPath(unasked_->base + "x", unasked_->depth, NOW, X.view());
        unasked_.reset();
    } else {
        path = steps::nextPath(PATH.view(), LAST, NOW, X.view());
    }
    std::optional<messages::NotMade> why = ownFault;
    if (!why && (!steps::fitsOneCommand(path) || hostNameTooLong(path))) {
        why = messages::NotMade::kTooLong;
    }
    if (why) {
        unasked_ = Unasked{NOW, path.substr(0, path.size() - X.size())};
        return why;
    }
    PATH = path;
    return std::nullopt;
}

// Why md made no folder, as far as the disk and the outline tell.
messages::NotMade Program::whyNotMade(const std::string& folder) const {
    if (notMadeDepth_) return messages::NotMade::kParentNotMade;
    if (steps::refusedByWindows(folder)) return messages::NotMade::kRefusedName;
    if (hostEntryExists(folder) || namesTheRunnersBatch(folder)) {
        return messages::NotMade::kFileThere;
    }
    if (hostNameTooLong(folder)) return messages::NotMade::kTooLong;
    return messages::NotMade::kUnknown;
}

void Program::deleteWorkingCopy() {
    RUN(Str("del " + outside::quoted(X0)));
    hostKeepOnInterruption(X0);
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
