#include "platform/host.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {

std::string hostFileName(std::string_view programName) {
    return winnames::toHostPath(programName);
}

bool hostUsesPosixPaths() {
    return true;
}

}  // namespace tolvandrick
