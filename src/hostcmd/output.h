#pragma once
// The interpreter speaks CP936. On a terminal its text is shown in the terminal's charset; into
// a file or a pipe it goes byte for byte, as a Windows program's redirected output does.

#include <string>
#include <string_view>

namespace tolvandrick::hostcmd {

void writeText(int fd, std::string_view cp936);
inline void say(std::string_view cp936) {
    writeText(1, cp936);
}
inline void complainText(std::string_view cp936) {
    writeText(2, cp936);
}

// Unconverted bytes, such as terminal control sequences.
void writeBytes(int fd, std::string_view bytes);

// CP936 text in the charset of the user's locale, "?" for what it cannot show (in a charset
// other than UTF-8 and the GB ones, every character but ASCII). The charset is looked up on
// first need.
std::string inTerminalCharset(std::string_view cp936);

}  // namespace tolvandrick::hostcmd
