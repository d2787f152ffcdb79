#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "core/program_exit.h"
#include "platform/host.h"

namespace tolvandrick {
namespace {

// Every name goes to the system through here. The ANSI functions take the names in the ANSI
// code page, 936 here, as the program holds them; the C++ library's narrow paths would not.
std::string systemName(std::string_view name) {
    return std::string(name);
}

DWORD attributesOf(std::string_view name) {
    return GetFileAttributesA(systemName(name).c_str());
}

// The attributes of a link are its own: a reparse point, not what it leads to.
bool isLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool identify(std::string_view name, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileA(systemName(name).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}

// The report's numbers are the system's own error codes where they have one.
int failureFor(DWORD error, int fallback) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return ioerror::kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
            return ioerror::kPathNotFound;
        case ERROR_TOO_MANY_OPEN_FILES:
            return ioerror::kTooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return ioerror::kAccessDenied;
        default:
            return fallback;
    }
}

HANDLE openHandle(std::string_view name, DWORD access, DWORD disposition) {
    return CreateFileA(systemName(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::FILE* streamOf(HANDLE h, bool writing, int& failure) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                                   _O_BINARY | (writing ? _O_WRONLY : _O_RDONLY));
    if (fd < 0) {
        CloseHandle(h);
        failure = ioerror::kTooManyOpenFiles;
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, writing ? "wb" : "rb");
    if (file == nullptr) {
        _close(fd);
        failure = ioerror::kTooManyOpenFiles;
    }
    return file;
}

// The name no longer leads to what it shared: the link or the extra name goes, and a new file
// takes its place.
HANDLE newFileInstead(std::string_view name, bool folderLink) {
    const std::string system = systemName(name);
    BOOL gone = folderLink ? RemoveDirectoryA(system.c_str()) : DeleteFileA(system.c_str());
    if (!gone) return INVALID_HANDLE_VALUE;
    return openHandle(name, GENERIC_WRITE, CREATE_NEW);
}

HANDLE failWith(HANDLE h, DWORD error) {
    CloseHandle(h);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Open for writing and emptied, or a new file where the name was a link.
HANDLE openOwnFile(std::string_view name) {
    const DWORD attributes = attributesOf(name);
    if (isLink(attributes)) return newFileInstead(name, attributes & FILE_ATTRIBUTE_DIRECTORY);
    HANDLE h = openHandle(name, GENERIC_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) return h;
    if (GetFileType(h) != FILE_TYPE_DISK) return failWith(h, ERROR_ACCESS_DENIED);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) && info.nNumberOfLinks > 1) {
        CloseHandle(h);
        return newFileInstead(name, false);
    }
    if (!SetEndOfFile(h)) return failWith(h, GetLastError());
    return h;
}

}  // namespace

// A device name (CON, COM1) has attributes too; only a file on a disk counts. Nothing is read.
bool hostIsFile(std::string_view programName) {
    if (programName.empty()) return false;
    DWORD attributes = attributesOf(programName);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    HANDLE h = CreateFileA(systemName(programName).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool onDisk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return onDisk;
}

bool hostIsPlainFile(std::string_view programName) {
    return hostIsFile(programName) && !isLink(attributesOf(programName));
}

bool hostEntryExists(std::string_view programName) {
    return !programName.empty() && attributesOf(programName) != INVALID_FILE_ATTRIBUTES;
}

bool hostSameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::optional<std::string> hostPlainFileBytes(std::string_view programName, std::size_t limit) {
    if (!hostIsPlainFile(programName)) return std::nullopt;
    HANDLE h = CreateFileA(systemName(programName).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    LARGE_INTEGER size{};
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) &&
        static_cast<unsigned long long>(size.QuadPart) <= limit) {
        std::string read(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        if (read.empty() ||
            (ReadFile(h, read.data(), static_cast<DWORD>(read.size()), &got, nullptr) &&
             got == read.size())) {
            bytes = std::move(read);
        }
    }
    CloseHandle(h);
    return bytes;
}

std::string hostProfileFolder() {
    char folder[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariableA("USERPROFILE", folder, sizeof folder);
    return n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
}

std::FILE* hostOpenForReading(std::string_view programName, int& failure) {
    HANDLE h = openHandle(programName, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) {
        failure = failureFor(GetLastError(), ioerror::kFileNotFound);
        return nullptr;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        failure = ioerror::kAccessDenied;
        return nullptr;
    }
    return streamOf(h, false, failure);
}

std::FILE* hostOpenForWriting(std::string_view programName, int& failure) {
    HANDLE h = openOwnFile(programName);
    if (h == INVALID_HANDLE_VALUE) {
        failure = failureFor(GetLastError(), ioerror::kAccessDenied);
        return nullptr;
    }
    return streamOf(h, true, failure);
}

}  // namespace tolvandrick
