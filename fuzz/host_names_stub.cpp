// The fuzz targets hand the text-file reader names of their own making: taken as they are.

#include "core/host_names.h"

namespace tolvandrick {

std::string hostFileName(std::string_view programName) {
    return std::string(programName);
}

bool hostUsesPosixPaths() {
    return true;
}

}  // namespace tolvandrick
