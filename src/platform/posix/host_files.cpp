#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/host.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {

std::FILE* hostOpenFile(std::string_view programName, FileUse use) {
    if (programName.find('\0') != std::string_view::npos) {
        errno = ENOENT;  // no file is named so; the name cut at the NUL would be another one
        return nullptr;
    }
    const std::string name = hostFileName(programName);
    if (use == FileUse::kWriting) return std::fopen(name.c_str(), "wb");
    // Windows refuses to open a folder as a file; POSIX opens it and fails at the first read.
    struct stat status;
    if (stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(name.c_str(), "rb");
}

std::string hostShownPath(std::string_view programName) {
    std::string host = hostFileName(programName);
    if (host.empty()) return std::string(programName);  // a name no file can have, as named
    if (host.front() != '/') {
        std::error_code failed;
        const std::filesystem::path folder = std::filesystem::current_path(failed);
        if (!failed) host = (folder / host).string();
    }
    return winnames::listingName(host);
}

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
