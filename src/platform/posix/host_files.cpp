#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/host.h"
#include "platform/posix/file_opening.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {
namespace {

bool entryOf(std::string_view programName, struct stat& st) {
    if (programName.empty()) return false;
    const std::string host = hostFileName(programName);
    return !host.empty() && lstat(host.c_str(), &st) == 0;
}

}  // namespace

// Never through a link, never waiting on a pipe (platform/posix/file_opening.h).
std::FILE* hostOpenFile(std::string_view programName, FileUse use) {
    if (programName.find('\0') != std::string_view::npos) {
        errno = ENOENT;  // no file is named so; the name cut at the NUL would be another one
        return nullptr;
    }
    const std::string name = hostFileName(programName);
    const bool writing = use == FileUse::kWriting;
    const int fd =
        writing ? posix::openForWritingOwnFile(name, O_TRUNC) : posix::openFileForReading(name);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, writing ? "wb" : "rb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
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

bool hostIsPlainFile(std::string_view programName) {
    struct stat st;
    return entryOf(programName, st) && S_ISREG(st.st_mode);
}

bool hostEntryExists(std::string_view programName) {
    struct stat st;
    return entryOf(programName, st);
}

bool hostSameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ignored;
    return std::filesystem::equivalent(hostFileName(a), hostFileName(b), ignored);
}

std::optional<std::string> hostPlainFileBytes(std::string_view programName, std::size_t limit) {
    if (programName.empty()) return std::nullopt;
    int fd =
        open(hostFileName(programName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    while (bytes.size() <= limit && (n = read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (n < 0 || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace tolvandrick
