#include <filesystem>
#include <system_error>

#include "platform/host.h"

namespace tolvandrick {

bool hostIsFile(std::string_view programName) {
    if (programName.empty()) return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(hostFileName(programName), ignored);
}

bool hostSameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ignored;
    return std::filesystem::equivalent(hostFileName(a), hostFileName(b), ignored);
}

}  // namespace tolvandrick
