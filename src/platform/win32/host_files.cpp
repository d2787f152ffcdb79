#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32/interruption_files.h"
#include "platform/win32/wide_text.h"

namespace tolvandrick {
namespace {

// The program's names are CP936 bytes whatever the ANSI code page is, so every file is opened
// and asked about by its UTF-16 name, never through the narrow (ANSI) functions.
std::optional<std::wstring> wideName(std::string_view programName) {
    if (programName.empty() || programName.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return win32::cp936ToWide(programName);
}

DWORD attributesOf(const std::wstring& name) {
    return GetFileAttributesW(name.c_str());
}

// The attributes of a link are its own: a reparse point, not what it leads to.
bool isLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool identify(std::string_view name, BY_HANDLE_FILE_INFORMATION& info) {
    const auto wide = wideName(name);
    if (!wide) return false;
    HANDLE h = CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
}

// The C library's number for a failure of the system's file functions, as its own fopen gives.
int errnoFor(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EACCES;
        default:
            return EINVAL;
    }
}

// The console control handler deletes the working files this run holds while the program's
// thread may still write one: the program's own files are opened so that they can go.
constexpr DWORD kOwnFileSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openHandle(const std::wstring& name, DWORD access, DWORD disposition) {
    return CreateFileW(name.c_str(), access, kOwnFileSharing, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE failWith(HANDLE h, DWORD error) {
    CloseHandle(h);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// The name no longer leads to what it shared: the link or the extra name goes, and a new file
// takes its place.
HANDLE newFileInstead(const std::wstring& name, bool folderLink) {
    BOOL gone = folderLink ? RemoveDirectoryW(name.c_str()) : DeleteFileW(name.c_str());
    if (!gone) return INVALID_HANDLE_VALUE;
    return openHandle(name, GENERIC_WRITE, CREATE_NEW);
}

// Open for writing and emptied, or a new file where the name was a link. Windows opens no
// folder as a file. A name that is free (Open.bat before every command) is made at once: a file
// made new is on the disk, empty and nobody else's, and each question asked of the system
// costs a round trip to Wine's server. Not followed, a link of that name (one that leads
// nowhere too) holds the name, so the file is never made where the link leads.
HANDLE openOwnFile(const std::wstring& name) {
    HANDLE made = CreateFileW(name.c_str(), GENERIC_WRITE, kOwnFileSharing, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (made != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return made;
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

// The working copy the build reads goes too.
HANDLE openFileForReading(const std::wstring& name) {
    HANDLE h = openHandle(name, GENERIC_READ, OPEN_EXISTING);
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        return failWith(h, ERROR_ACCESS_DENIED);
    }
    return h;
}

// As many bytes as there are up to size: short only at the end of the file. -1 on a failure.
long long fullRead(HANDLE h, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
        if (!ReadFile(h, buffer + done, asked, &got, nullptr)) return -1;
        if (got == 0) break;
        done += got;
    }
    return static_cast<long long>(done);
}

std::FILE* streamOf(HANDLE h, bool writing) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                                   _O_BINARY | (writing ? _O_WRONLY : _O_RDONLY));
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, writing ? "wb" : "rb");
    if (file == nullptr) {
        _close(fd);
        errno = EMFILE;
    }
    return file;
}

}  // namespace

std::FILE* hostOpenFile(std::string_view programName, FileUse use) {
    const win32::interruption::Making making;  // nothing is made once the program ends
    const auto wide = wideName(programName);
    if (!wide) {
        errno = ENOENT;
        return nullptr;
    }
    const bool writing = use == FileUse::kWriting;
    HANDLE h = writing ? openOwnFile(*wide) : openFileForReading(*wide);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errnoFor(GetLastError());
        return nullptr;
    }
    return streamOf(h, writing);
}

std::string hostShownPath(std::string_view programName) {
    const auto wide = wideName(programName);
    if (!wide) return std::string(programName);
    const DWORD room = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (room == 0) return std::string(programName);
    std::wstring full(room, L'\0');
    const DWORD length = GetFullPathNameW(wide->c_str(), room, full.data(), nullptr);
    if (length == 0 || length >= room) return std::string(programName);
    full.resize(length);
    return win32::wideToCp936Shown(full);
}

// A device name (CON, COM1) has attributes too; only a file on a disk counts. Nothing is read.
bool hostIsFile(std::string_view programName) {
    const auto wide = wideName(programName);
    if (!wide) return false;
    DWORD attributes = attributesOf(*wide);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    HANDLE h = CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool onDisk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return onDisk;
}

bool hostIsPlainFile(std::string_view programName) {
    const auto wide = wideName(programName);
    return wide && hostIsFile(programName) && !isLink(attributesOf(*wide));
}

bool hostEntryExists(std::string_view programName) {
    const auto wide = wideName(programName);
    return wide && attributesOf(*wide) != INVALID_FILE_ATTRIBUTES;
}

bool hostSameFile(std::string_view a, std::string_view b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::optional<std::string> hostPlainFileBytes(std::string_view programName, std::size_t limit) {
    std::optional<std::string> bytes = hostPlainFileHead(programName, limit + 1);
    if (bytes && bytes->size() > limit) return std::nullopt;
    return bytes;
}

std::optional<std::string> hostPlainFileHead(std::string_view programName, std::size_t limit) {
    if (!hostIsPlainFile(programName)) return std::nullopt;
    HANDLE h = CreateFileW(wideName(programName)->c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    LARGE_INTEGER size{};
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size)) {
        const auto wanted = std::min<unsigned long long>(
            static_cast<unsigned long long>(size.QuadPart), static_cast<unsigned long long>(limit));
        std::string read(static_cast<std::size_t>(wanted), '\0');
        if (fullRead(h, read.data(), read.size()) == static_cast<long long>(read.size())) {
            bytes = std::move(read);
        }
    }
    CloseHandle(h);
    return bytes;
}

bool hostSameBytes(std::string_view a, std::string_view b) {
    if (!hostIsFile(a) || !hostIsFile(b)) return false;
    HANDLE first = openFileForReading(*wideName(a));
    if (first == INVALID_HANDLE_VALUE) return false;
    HANDLE second = openFileForReading(*wideName(b));
    if (second == INVALID_HANDLE_VALUE) {
        CloseHandle(first);
        return false;
    }
    std::vector<char> one(65536);
    std::vector<char> other(one.size());
    bool same = true;
    for (;;) {
        const long long n = fullRead(first, one.data(), one.size());
        const long long m = fullRead(second, other.data(), other.size());
        if (n < 0 || n != m ||
            std::memcmp(one.data(), other.data(), static_cast<std::size_t>(n)) != 0) {
            same = false;
            break;
        }
        if (n == 0) break;
    }
    CloseHandle(first);
    CloseHandle(second);
    return same;
}

std::optional<std::uint64_t> hostFileSize(std::string_view programName) {
    if (!hostIsFile(programName)) return std::nullopt;
    HANDLE h = CreateFileW(wideName(programName)->c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    const bool known = GetFileSizeEx(h, &size) != 0;
    CloseHandle(h);
    if (!known) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::uint64_t> hostFreeSpace() {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExW(L".", &available, &total, &free)) return std::nullopt;
    return static_cast<std::uint64_t>(available.QuadPart);
}

// The Win32 path rules that md went by apply here too: letter case, trailing blanks and dots,
// device names, a leading backslash for the root of the current drive.
bool hostFolderExists(std::string_view programName) {
    const auto wide = wideName(programName);
    if (!wide) return false;
    DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// NTFS keeps names of up to 255 characters; a CP936 character is one however many bytes it takes.
bool hostNameTooLong(std::string_view programName) {
    const std::wstring wide = win32::cp936ToWideShown(programName);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= wide.size(); ++i) {
        if (i == wide.size() || wide[i] == L'\\' || wide[i] == L'/') {
            if (i - start > 255) return true;
            start = i + 1;
        }
    }
    return false;
}

// The interpreter expands %userprofile% from the environment, as this does.
ProfilePlace hostProfilePlace(std::string_view belowProfile) {
    std::wstring name = L"%USERPROFILE%\\" + win32::cp936ToWideShown(belowProfile);
    DWORD length = ExpandEnvironmentStringsW(name.c_str(), nullptr, 0);
    std::wstring expanded(length, L'\0');
    if (length == 0 || ExpandEnvironmentStringsW(name.c_str(), expanded.data(), length) == 0) {
        expanded = name;
    } else {
        expanded.resize(length - 1);
    }
    DWORD attributes = GetFileAttributesW(expanded.c_str());
    DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
    bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                  error == ERROR_INVALID_NAME;
    return {win32::wideToCp936Shown(expanded), !absent};
}

// A folder whose name CP936 cannot hold is spelled with "?", which names nothing: the questions
// then find no such file, which keeps what lies there as it is.
std::string hostProfileName(std::string_view belowProfile) {
    const std::wstring name = L"%USERPROFILE%\\" + win32::cp936ToWideShown(belowProfile);
    const DWORD length = ExpandEnvironmentStringsW(name.c_str(), nullptr, 0);
    std::wstring expanded(length, L'\0');
    if (length == 0 || ExpandEnvironmentStringsW(name.c_str(), expanded.data(), length) == 0) {
        return {};
    }
    expanded.resize(length - 1);
    if (expanded.compare(0, 13, L"%USERPROFILE%") == 0) return {};  // no such variable
    return win32::wideToCp936Shown(expanded);
}

}  // namespace tolvandrick
