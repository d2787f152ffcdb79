#pragma once
// Ending the process is an exception that only main catches: the farewell, a stop of the tree
// builder and every text-file failure unwind to main, which restores the console, shows the
// report and returns the status. Tests catch it to read the status without dying.

#include <string>
#include <string_view>

namespace tolvandrick {

struct ProgramExit {
    int status = 0;
    // Shown on the standard output after the console is restored; empty for a quiet end.
    std::string report;
    // The report goes to the standard error instead: the program did not run, and its standard
    // output may be a file.
    bool onStandardError = false;
};

// The numbers of the "Runtime error " report, the classic table.
namespace ioerror {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskRead = 100;
constexpr int kDiskWrite = 101;
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
}  // namespace ioerror

// What failed, for the report's second line.
enum class Failed {
    kOpen,  // a text file, and so on
    kCreate,
    kRead,
    kWrite,
    kClose,
    kNotOpen,
    kNotOpenForReading,
    kNotOpenForWriting,
    kConsoleWrite,  // the console itself
    kKeyboardRead,
};

// Throws the "Runtime error N" end of the program. The report's second line says in words what
// failed and, for a text file, names it as shownFile gives it: with its folder, as the user
// finds it on the disk (CP936); its third what that most likely means and what to do.
[[noreturn]] void runtimeError(int number, Failed what, std::string_view shownFile = {});

}  // namespace tolvandrick
