#pragma once
// The program names its files the Windows way (CP936 bytes, any letter case). The platform
// turns such a name into the one its own file API opens.

#include <string>
#include <string_view>

namespace tolvandrick {

std::string hostFileName(std::string_view programName);

// True where the user types paths the POSIX way: "/" separates folders too, and a path
// dragged onto the terminal arrives in single quotes.
bool hostUsesPosixPaths();

}  // namespace tolvandrick
