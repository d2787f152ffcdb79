#include <optional>
#include <string>

#include "core/program_exit.h"
#include "core/texts.h"
#include "platform/files.h"
#include "platform/start_up.h"
#include "program/program.h"

namespace tolvandrick {
namespace {

// The exit status when the program does not start in the working folder, as when it has no
// console to run on.
constexpr int kCannotStart = 1;

// Another copy holds the working folder: what to do, with its process number where the record
// knows it, also for a copy whose window was closed without ending it (Wine), which runs on
// unseen.
std::string folderTakenRow() {
    const std::optional<record::Process> other = working::OwnFiles::runningHere();
    const std::string number = other ? std::to_string(other->id) : std::string();
    std::string row(text::kFolderTakenStart);
    if (other) {
        row += text::kProcessNumberStart;
        row += number;
        row += text::kProcessNumberEnd;
    }
    row += text::kFolderTakenRuns;
    const bool taskkill = hostProgramEnding() == ProgramEnding::kTaskkill;
    if (other) {
        row += taskkill ? text::kEndWithTaskkill : text::kEndWithKill;
        row += number;
        row += text::kEndByNumberEnd;
    } else {
        row += taskkill ? text::kEndInTaskManager : text::kEndWithPs;
    }
    row += text::kFolderTakenEnd;
    return row;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): ProgramExit ends the program (program.h)
void Program::main(bool folderClaimed) {
    startUpChecks(folderClaimed);
    INITIAL();
    for (;;) mainMenuPass();
}

// Before the first command, so nothing is written: two copies in one folder would write and
// run each other's batch files, and an Open.bat of the user's would be written over.
void Program::startUpChecks(bool folderClaimed) {
    // Every command would run elsewhere.
    if (!hostInterpreterTakesWorkingFolder()) refuseToStart(text::kNetworkFolder);
    // The tutorial and every folder of a build would land among the system's own files.
    if (hostWorkingFolderIsTheSystems()) refuseToStart(text::kWindowsFolder);
    if (!folderClaimed) refuseToStart(folderTakenRow());
    // What the record holds of this folder is this run's to judge: no other copy runs here.
    own_.load();
    // One an earlier run left, whole or cut by a kill or a full disk, is written anew.
    if (hostEntryExists("Open.bat") && !isOwn("Open.bat")) {
        refuseToStart(std::string(text::kUsersFileStart) + hostShownPath("Open.bat") +
                      std::string(text::kStartElsewhereEnd));
    }
    own_.beginRun();
}

void Program::refuseToStart(std::string_view row) {
    console_.clearScreen();
    console_.writeLine(row);
    console_.readKey();
    throw ProgramExit{kCannotStart, ""};
}

void Program::INITIAL() {
    console_.highIntensity();
    console_.foreground(15);
    console_.background(0);
    RUN("chcp 936");
    RUN("MODE con: COLS=80 LINES=22");
    RUN(Str(text::kTitleCommand) + ShortString<20>(text::kBanben).view());

    console_.writeLine(Str(text::kVersionLabel) + ShortString<20>(text::kBanben).view());
    for (std::string_view note : text::kNew) console_.writeLine(note);
    console_.write(text::kPressAnyKey);
    console_.readKey();
}

void Program::mainMenuPass() {
    console_.clearScreen();
    for (std::string_view row : text::kMainMenu) console_.writeLine(row);
    console_.placeCursor(49, 2);
    CH = console_.readKey();
    switch (CH) {
        case '1':
            STUDY();
            break;
        case '2':
            codeFileEditing();
            break;
        case '3':
            buildRun();
            break;
        case '4':
            recordRemoval();
            break;
        case '0':
            DOUTING("");
            break;
        default:
            break;  // redrawn by the next pass
    }
}

}  // namespace tolvandrick
