#pragma once
// What the POSIX console says for itself, on the standard output after the terminal is given
// back.

namespace tolvandrick::posix::text {

inline constexpr const char* kNotATerminal =
    "tolvandrick: standard input is not a terminal; run it in a terminal window\n";
inline constexpr const char* kNoTerminalSettings =
    "tolvandrick: the terminal's settings cannot be read\n";
inline constexpr const char* kKeyInputEnded = "tolvandrick: key input ended\n";

}  // namespace tolvandrick::posix::text
