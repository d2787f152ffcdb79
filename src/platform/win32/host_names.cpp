#include "platform/files.h"

namespace tolvandrick {

// Windows opens the program's names itself, in the ANSI code page, without regard to case.
std::string hostFileName(std::string_view programName) {
    return std::string(programName);
}

// Windows keeps no spelling for the program: it has none to look for.
HostFolderMaking::HostFolderMaking() = default;
HostFolderMaking::~HostFolderMaking() = default;
void HostFolderMaking::ran(std::string_view) {}

bool hostUsesPosixPaths() {
    return false;
}

// "~" means nothing to a Windows user.
std::string hostHomeFolder() {
    return {};
}

}  // namespace tolvandrick
