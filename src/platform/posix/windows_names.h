#pragma once
// Windows file names on a POSIX disk: the rules the stand-in interpreter and the program share.

#include <string>
#include <string_view>

namespace tolvandrick::winnames {

// The host path for a program-side name (CP936, "\" or "/" separated, any letter case).
std::string toHostPath(std::string_view windowsName);

}  // namespace tolvandrick::winnames
