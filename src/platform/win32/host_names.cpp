#include "platform/host.h"

namespace tolvandrick {

// Windows takes the program's names as they are, without regard to case; hostOpenFile and the
// questions of host_files.cpp hand them to the wide functions.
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
