#include "platform/files.h"

namespace tolvandrick {

// Windows opens the program's names itself, in the ANSI code page, case-insensitively.
std::string hostFileName(std::string_view programName) {
    return std::string(programName);
}

bool hostUsesPosixPaths() {
    return false;
}

// "~" means nothing to a Windows user.
std::string hostHomeFolder() {
    return {};
}

}  // namespace tolvandrick
