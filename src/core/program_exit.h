#pragma once
// Ending the process is an exception that only main catches: the farewell, a stop of the tree
// builder and every text-file failure unwind to main, which restores the console, shows the
// report and returns the status. Tests catch it to read the status without dying.

#include <string>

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

// Throws the "Runtime error N" end of the program; detail names what failed on a second line.
[[noreturn]] void runtimeError(int number, const std::string& detail);

// The report's number for a C library error number; fallback for one the table has no place for.
int runtimeErrorFor(int error, int fallback);

}  // namespace tolvandrick
