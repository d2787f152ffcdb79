#pragma once
// The program-wide state and the procedures that share it. One object a run keeps tests
// independent; the members carry the names the program has always used.

#include <cstdint>
#include <string_view>

#include "core/short_string.h"
#include "core/text_file.h"
#include "exec/child_starter.h"
#include "exec/console.h"

namespace tolvandrick {

class Program {
  public:
    Program(Console& console, ChildStarter& starter) : console_(console), starter_(starter) {}

    // Runs the start-up and the main menu until the program ends by ProgramExit.
    [[noreturn]] void main();

    // Start-up and main menu.
    void INITIAL();
    void mainMenuPass();  // one pass: draw, read a key, carry out the item

    // Command runner.
    void RUN(Str command);
    void EXE(Str batchName);

    // Farewell, tutorial, record removal.
    [[noreturn]] void DOUTING(Str message);
    void STUDY();
    void recordRemoval();

    // Folder outlines.
    void buildRun();
    void buildTree();
    void SIFOK(Str G, std::int32_t V);
    void codeFileEditing();

    // Program-wide variables.
    std::uint8_t CH = 0;
    Str X;
    Str X0;
    bool OKTMP = false;
    Str PATH;
    std::int32_t LAST = 0;
    std::int32_t NOW = 0;
    std::int32_t I = 0;
    std::int32_t J = 0;
    std::int32_t T = 0;
    TextFile F;

    Console& console() { return console_; }

  private:
    // Folder outlines.
    [[noreturn]] void stopBuilding(std::int64_t lineNumber, std::string_view detail);
    bool storedCopyArrived(std::string_view quotedFolder);
    bool keepWorkingCopy_ = false;  // the working copy is the user's own file: the build keeps it

    Console& console_;
    ChildStarter& starter_;
};

}  // namespace tolvandrick
