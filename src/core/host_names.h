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

namespace tolvandrick {

// The few questions the program asks the disk itself rather than a listing: they decide
// whether a file it is about to delete is the user's only copy. Names are the program's own
// (CP936, Windows spelling).
bool hostIsFile(std::string_view programName);
// Both name one and the same existing file or folder.
bool hostSameFile(std::string_view a, std::string_view b);

}  // namespace tolvandrick
