#pragma once
// What the POSIX console says for itself: on the standard error when the program cannot run,
// on the standard output after the terminal is given back otherwise.

namespace tolvandrick::posix::text {

inline constexpr const char* kNotATerminal =
    "tolvandrick: standard input is not a terminal; run it in a terminal window\n";
inline constexpr const char* kOutputNotATerminal =
    "tolvandrick: standard output is not a terminal; run it in a terminal window\n";
inline constexpr const char* kNoInterpreter = "tolvandrick: the command interpreter ";
inline constexpr const char* kNoInterpreterEnd =
    " is missing or cannot be run; install the program again\n";
inline constexpr const char* kNoProfile =
    "tolvandrick: no home folder: HOME is not absolute, and the account has none\n";
inline constexpr const char* kNoTerminalSettings =
    "tolvandrick: the terminal's settings cannot be read\n";
inline constexpr const char* kKeyInputEnded = "tolvandrick: key input ended\n";
// The terminal's type follows (its Chinese form: text::kNoCursorAddressing).
inline constexpr const char* kNoCursorAddressing = "tolvandrick: the terminal (TERM=";
inline constexpr const char* kNoCursorAddressingEnd =
    ") cannot place the cursor; run it in a terminal window that can, such as xterm\n";

}  // namespace tolvandrick::posix::text
