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
// The terminal's charset (its name between the two parts) is neither UTF-8 nor a GB one, so
// the program's texts cannot be shown there (the Chinese words: text::kCharsetCannotShow).
inline constexpr const char* kCharsetCannotShow = "tolvandrick: the terminal's charset ";
inline constexpr const char* kCharsetCannotShowEnd =
    " cannot show the program's Chinese texts; start it in a UTF-8 or GBK locale, such as "
    "LANG=zh_CN.UTF-8\n";

}  // namespace tolvandrick::posix::text
