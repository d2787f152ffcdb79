#pragma once
// The program's spine: the program-wide state and the procedures that share it. One object a
// run keeps tests independent; the members carry the names the program has always used. It
// stands above the subsystem folders: core and exec below it, shell and outline each holding
// some of its procedures (doc/architecture.md, "Where each procedure lives").

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/short_string.h"
#include "core/text_file.h"
#include "core/working_files.h"
#include "exec/child_starter.h"
#include "exec/console.h"
#include "platform/host.h"

namespace tolvandrick {

class Program {
  public:
    Program(Console& console, ChildStarter& starter) : console_(console), starter_(starter) {}

    // Runs the start-up and the main menu until the program ends by ProgramExit, which is meant
    // to leave it (only the process's main catches it). folderClaimed: no other copy of the
    // program runs in the working directory (the platform claims it).
    [[noreturn]] void main(bool folderClaimed);  // NOLINT(bugprone-exception-escape): see above

    // Start-up and main menu (shell/main_menu.cpp).
    void INITIAL();
    void mainMenuPass();  // one pass: draw, read a key, carry out the item

    // Command runner (exec/runner.cpp).
    void RUN(Str command);
    void EXE(Str batchName);

    // Farewell, tutorial, record removal (shell/).
    [[noreturn]] void DOUTING(Str message);
    void STUDY();
    void recordRemoval();

    // Folder outlines (outline/).
    void buildRun();
    void buildTree();
    // SIFOK's V, where the listing it searches for G comes from: 0 has SIFOK list the working
    // directory into Path.Txt afresh; any other value reads the Path.Txt that is already there.
    static constexpr std::int32_t kListAfresh = 0;
    static constexpr std::int32_t kListingInPlace = 1;
    void SIFOK(Str G, std::int32_t V);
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
    // The folder made last: written and read by buildTree.
    Str PATH;
    // The depth of the previous line and of this one: written and read by buildTree.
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
    // Start-up (shell/main_menu.cpp): a folder another copy runs in, or whose Open.bat is not
    // one of the program's own, is left as it is.
    void startUpChecks(bool folderClaimed);
    [[noreturn]] void refuseToStart(const Str& row);

    // The working files (exec/working_files.cpp). The program writes over only a file this run
    // wrote, or one that holds what it would write anyway (leftover: the bytes, when the program
    // always writes the same ones), and else says on one row that the user's file stays as it
    // is; a key returns.
    bool mayWrite(std::string_view name, std::string_view leftover = {}) const;
    void leaveAsItIs(std::string_view name);

    // RUN, with one row on the cleared screen while the command runs.
    void runShowing(Str command, std::string_view row);

    // Folder outlines.
    bool listDataDirectory();
    void takePathStep(std::int64_t lineNumber);
    [[noreturn]] void stopBuilding(std::int64_t lineNumber, std::string_view detail);
    bool storedCopyArrived(std::string_view quotedFolder);
    // What SIFOK's listing must show of G besides its name, where that is not enough: written
    // by storedCopyArrived around its SIFOK, read by SIFOK.
    std::optional<FileStamp> soughtStamp_;
    // The working copy is the user's own file, which the build keeps: written by buildRun, read
    // by buildTree.
    bool keepWorkingCopy_ = false;
    // The working files this run wrote and has not deleted: written by every procedure that
    // writes or deletes one, read by those and by DOUTING, whose clean-up deletes only these.
    working::OwnFiles ownFiles_;

    Console& console_;
    ChildStarter& starter_;
};

}  // namespace tolvandrick
