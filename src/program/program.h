#pragma once
// Program: the program-wide state and the procedures that share it. One object a run keeps
// tests independent; the members carry the names the program has always used. It stands on
// core and exec, whose command runner and working files it uses; the start-up and main menu,
// shell and outline hold its procedures. Where each is defined (the inline ones here):
//
//   main, startUpChecks, refuseToStart, INITIAL, mainMenuPass    src/main_menu.cpp
//   DOUTING                                                      src/shell/farewell.cpp
//   STUDY                                                        src/shell/tutorial.cpp
//   recordRemoval                                                src/shell/record_removal.cpp
//   buildRun, listDataDirectory, copyFailed                      src/outline/build_run.cpp
//   buildTree, deleteWorkingCopy, stopBuilding                   src/outline/tree_builder.cpp
//   SIFOK                                                        src/outline/listing_check.cpp
//   codeFileEditing, storedCopyArrived, refuseToStore            src/outline/code_file.cpp
//   RUN, EXE, runShowing                       exec's CommandRunner (src/exec/runner.cpp)
//   mayWrite, isOwn, leaveAsItIs               exec's OwnFiles (src/exec/own_files.cpp)

#include <cstdint>
#include <string>
#include <string_view>

#include "core/short_string.h"
#include "core/working_files.h"
#include "exec/console.h"
#include "exec/own_files.h"
#include "exec/runner.h"
#include "exec/text_file.h"
#include "platform/child_starter.h"

namespace tolvandrick {

class Program {
  public:
    Program(Console& console, ChildStarter& starter)
        : console_(console), runner_(console, starter) {}

    // Runs the start-up and the main menu until the program ends by ProgramExit, which is meant
    // to leave it (only the process's main catches it). folderClaimed: no other copy of the
    // program runs in the working directory (the platform claims it).
    [[noreturn]] void main(bool folderClaimed);  // NOLINT(bugprone-exception-escape): see above

    // Start-up and main menu (src/main_menu.cpp).
    // INITIAL, the start-up: the console's colours, code page, size and title, then the
    // start-up screen until a key.
    void INITIAL();
    void mainMenuPass();  // one pass: draw, read a key, carry out the item

    // Command runner (exec/runner.h).
    // RUN: one command, written into Open.bat and run by the interpreter on a cleared screen.
    void RUN(Str command) { runner_.run(command); }
    // EXE: one batch file run as a child on the program's console, waited for.
    void EXE(Str batchName) { runner_.runBatch(batchName); }

    // Farewell, tutorial, record removal (shell/).
    // DOUTING, the farewell: the working files cleaned up, the farewell screen, the end.
    [[noreturn]] void DOUTING(Str message);
    // STUDY, the tutorial: Learn.Txt written and opened in the user's editor.
    void STUDY();
    // Menu item 4: after a yes, the data directory and what is stored there removed, then the
    // farewell saying whether it is gone.
    void recordRemoval();

    // Folder outlines (outline/).
    // Menu item 3: the code file's location asked for (the stored one or a path typed), the file
    // copied in as the working copy, then the build.
    void buildRun();
    // The build: the working copy read line by line, each line's folder made (md) below the
    // folder of the line one level up; then the lines that made none listed, and a key.
    void buildTree();
    // SIFOK, the listing check: whether the listing in Path.Txt names the file G, in OKTMP. V
    // says where the listing comes from: 0 has SIFOK list the working directory into Path.Txt
    // afresh; any other value reads the Path.Txt that is already there.
    static constexpr std::int32_t kListAfresh = 0;
    static constexpr std::int32_t kListingInPlace = 1;
    void SIFOK(Str G, std::int32_t V);
    // Menu item 2: Codes.Txt written and opened in the user's editor, then kept where the user
    // says (the working directory, the data directory or a folder typed).
    void codeFileEditing();

    // Program-wide variables: who writes each, and who reads it.
    // The last key of a menu or question: written by the procedure that asks, read by it.
    std::uint8_t CH = 0;
    // The code file's location (buildRun), then each line of the outline (buildTree); the folder
    // typed for the stored copy (codeFileEditing).
    Str X;
    // The name of the code file's working copy: written by buildRun, read by buildTree.
    Str X0;
    // Whether the last listing holds the sought file: written by SIFOK, read by its caller.
    bool OKTMP = false;
    // The folder made last: written and read by buildTree's steps (steps::TreeWalk).
    Str PATH;
    // The depth of the previous line and of this one: written by buildTree (NOW) and its steps
    // (LAST), read by them.
    std::int32_t LAST = 0;
    std::int32_t NOW = 0;
    // Counters buildTree sets to 0 at its start; nothing reads them.
    std::int32_t I = 0;
    std::int32_t J = 0;
    // 1 when the location needs double quotes: written and read by buildRun.
    std::int32_t T = 0;
    // The text file the procedures share, one at a time: Learn.Txt (STUDY), Codes.Txt
    // (codeFileEditing), Fixit.bat (buildRun), the working copy (buildTree).
    TextFile F;

    Console& console() { return console_; }

  private:
    // Start-up (src/main_menu.cpp): a folder another copy runs in, or whose Open.bat is not
    // one of the program's own, is left as it is.
    void startUpChecks(bool folderClaimed);
    [[noreturn]] void refuseToStart(std::string_view row);

    // The working files (exec/own_files.h). The program writes over or deletes only a file the
    // record of its own files says it made and that is still what it made there (in this run
    // or an earlier one), or one whose content alone shows it; else it says on one row that the
    // user's file stays as it is, where it is and what to do, and a key returns.
    bool mayWrite(std::string_view name) const { return own_.mayWrite(name); }
    bool isOwn(std::string_view name) const { return own_.isOwn(name); }
    void leaveAsItIs(std::string_view name) { working::leaveAsItIs(console_, own_, name); }

    // RUN, with one row on the cleared screen while the command runs, of an md command that
    // makes madeFolder (as the interpreter reads it).
    void runShowing(Str command, std::string_view row, std::string_view madeFolder) {
        runner_.run(command, row, madeFolder);
    }

    // Folder outlines.
    bool listDataDirectory();
    void deleteWorkingCopy();
    // The working copy is not what the copy was to make (cut short, no room): said on one row
    // with what to do, and a key returns; what the copy left is gone.
    void copyFailed(const std::string& source);
    [[noreturn]] void stopBuilding(std::int64_t lineNumber, std::string_view detail);
    bool storedCopyArrived(std::string_view storedName);
    void refuseToStore(std::string_view folder);
    // A location or folder typed or dropped holds a character CP936 cannot hold: any other path
    // in its place would name another file. Says so (the row given) and waits for a key; false
    // then.
    bool heldWhole(const Str& typed, std::string_view row);
    // The working copy is the user's own file, which the build keeps: written by buildRun, read
    // by buildTree.
    bool keepWorkingCopy_ = false;
    // The working copy's name as the disk spells it: written by buildRun, read by buildTree.
    std::string workingCopyName_;
    // The program's own files: written by every procedure that makes or deletes one, read by
    // those and by DOUTING, whose clean-up deletes only these.
    working::OwnFiles own_;

    Console& console_;
    CommandRunner runner_;
};

}  // namespace tolvandrick
