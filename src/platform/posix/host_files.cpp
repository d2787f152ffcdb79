#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/ascii.h"
#include "core/cp936.h"
#include "platform/charset.h"
#include "platform/files.h"
#include "platform/posix/file_opening.h"
#include "platform/posix/locale_charset.h"
#include "platform/posix/profile_folder.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {
namespace {

bool isFolder(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Windows trims a last name of dots and blanks only ("...", " ") away altogether, so that it
// names the folder it stands in: md finds that folder there already.
std::string_view withoutEmptiedLastName(std::string_view name) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); i += cp936::interpreterCharacterLength(name, i)) {
        if (name[i] == '\\' || name[i] == '/') start = i + 1;
    }
    std::string_view last = name.substr(start);
    const bool emptied = !last.empty() && last != "." && last != ".." &&
                         last.find_first_not_of(". ") == std::string_view::npos;
    if (!emptied) return name;
    return start == 0 ? std::string_view(".") : name.substr(0, start);
}

// As many bytes as there are up to size: short only at the end of the file. -1 on a failure.
ssize_t fullRead(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// The bytes a name of the program's takes on the disk: its CP936 bytes as they stand under a GB
// locale, UTF-8 under any other (as the Windows names on this disk are spelled).
std::size_t hostSpellingSize(std::string_view name) {
    if (ascii::isAscii(name) || posix::userCharsetKind() == posix::CharsetKind::kGbk) {
        return name.size();
    }
    std::optional<std::string> utf8 = cp936ToUtf8(name);
    return utf8 ? utf8->size() : name.size();
}

bool entryOf(std::string_view programName, struct stat& st) {
    if (programName.empty()) return false;
    const std::string host = hostFileName(programName);
    return !host.empty() && lstat(host.c_str(), &st) == 0;
}

// A stream on the descriptor that asks the system nothing more: fdopen asks for the
// descriptor's flags and the stream's first write for the file's size, for every Open.bat of a
// build.
int descriptorOf(void* cookie) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
}

ssize_t readDescriptor(void* cookie, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = read(descriptorOf(cookie), buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// All of it or a failure, with errno telling which (a full disk).
ssize_t writeDescriptor(void* cookie, const char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(descriptorOf(cookie), buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

int closeDescriptor(void* cookie) {
    return close(descriptorOf(cookie));
}

std::FILE* streamOn(int fd, bool writing) {
    cookie_io_functions_t calls{};
    calls.read = readDescriptor;
    calls.write = writeDescriptor;
    calls.close = closeDescriptor;
    return fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)),
                       writing ? "wb" : "rb", calls);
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
    std::FILE* file = streamOn(fd, writing);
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
        // With system calls, as below: std::filesystem would bring iostreams and locales, and
        // with them glibc's charset modules, into the program.
        if (char* folder = getcwd(nullptr, 0)) {
            host = std::string(folder) + (std::string_view(folder) == "/" ? "" : "/") + host;
            std::free(folder);
        }
    }
    return winnames::listingName(host);
}

bool hostIsFile(std::string_view programName) {
    if (programName.empty()) return false;
    struct stat st;
    return stat(hostFileName(programName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
    struct stat first;
    struct stat second;
    return stat(hostFileName(a).c_str(), &first) == 0 &&
           stat(hostFileName(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::optional<std::string> hostPlainFileBytes(std::string_view programName, std::size_t limit) {
    std::optional<std::string> bytes = hostPlainFileHead(programName, limit + 1);
    if (bytes && bytes->size() > limit) return std::nullopt;
    return bytes;
}

std::optional<std::string> hostPlainFileHead(std::string_view programName, std::size_t limit) {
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
    while (bytes.size() < limit &&
           (n = read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()))) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (n < 0) return std::nullopt;
    return bytes;
}

bool hostSameBytes(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    const int first = posix::openFileForReading(hostFileName(a));
    if (first < 0) return false;
    const int second = posix::openFileForReading(hostFileName(b));
    if (second < 0) {
        close(first);
        return false;
    }
    bool same = true;
    char one[65536];
    char other[sizeof one];
    for (;;) {
        const ssize_t n = fullRead(first, one, sizeof one);
        const ssize_t m = fullRead(second, other, sizeof other);
        if (n < 0 || n != m || std::memcmp(one, other, static_cast<std::size_t>(n)) != 0) {
            same = false;
            break;
        }
        if (n == 0) break;
    }
    close(first);
    close(second);
    return same;
}

std::optional<std::uint64_t> hostFileSize(std::string_view programName) {
    if (programName.empty()) return std::nullopt;
    struct stat st;
    if (stat(hostFileName(programName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::uint64_t> hostFreeSpace() {
    struct statvfs disk;
    if (statvfs(".", &disk) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

// What the name rules learnt of the entry found as written is not asked again, unless it is a
// link, which leads on to what the interpreter takes.
bool hostFolderExists(std::string_view programName) {
    winnames::Resolved folder = winnames::resolve(withoutEmptiedLastName(programName));
    if (!folder.ok()) return false;
    if (folder.found && !S_ISLNK(folder.entry.st_mode)) return S_ISDIR(folder.entry.st_mode);
    return isFolder(folder.host);
}

// Asks nothing of the disk: only the length of each name in the host's spelling counts.
bool hostNameTooLong(std::string_view programName) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= programName.size();) {
        if (i == programName.size() || programName[i] == '\\' || programName[i] == '/') {
            std::string_view name = programName.substr(start, i - start);
            if (name.size() > NAME_MAX / 3 && hostSpellingSize(name) > NAME_MAX) return true;
            start = i + 1;
            ++i;
        } else {
            i += cp936::interpreterCharacterLength(programName, i);
        }
    }
    return false;
}

ProfilePlace hostProfilePlace(std::string_view belowProfile) {
    // Resolved as the stand-in resolves the command line after expanding %userprofile%.
    std::string name = winnames::userProfile().value_or("");
    name += '\\';
    name += belowProfile;
    winnames::Resolved place = winnames::resolve(name);
    if (!place.ok()) return {name, false};
    struct stat st;
    return {winnames::inCp936(place.host), lstat(place.host.c_str(), &st) == 0};
}

std::string hostProfileName(std::string_view belowProfile) {
    std::optional<std::string> profile = winnames::userProfile();
    if (!profile) return {};
    return *profile + "\\" + std::string(belowProfile);
}

}  // namespace tolvandrick
