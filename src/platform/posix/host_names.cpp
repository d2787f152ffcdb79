#include "platform/host.h"
#include "platform/posix/home_folder.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {

std::string hostFileName(std::string_view programName) {
    return winnames::toHostPath(programName);
}

bool hostUsesPosixPaths() {
    return true;
}

std::string hostHomeFolder() {
    const std::string home = posix::homeFolder();
    return home.empty() ? home : winnames::windowsPath(home);
}

}  // namespace tolvandrick
