#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/host.h"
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

// dir shows a file's time as this does: the local time the file time stands for now.
LocalMinute localMinute(FILETIME written) {
    FILETIME local{};
    SYSTEMTIME t{};
    if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &t)) return {};
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

// FAT keeps a file's time in steps of two seconds, counted in units of 100 ns.
FILETIME roundedUpToTwoSeconds(FILETIME t) {
    constexpr unsigned long long kStep = 20000000;
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    value.QuadPart = (value.QuadPart + kStep - 1) / kStep * kStep;
    return {value.LowPart, value.HighPart};
}

}  // namespace

// A folder is refused by Windows itself: it opens no folder as a file.
std::FILE* hostOpenFile(std::string_view programName, FileUse use) {
    const auto wide = wideName(programName);
    if (!wide) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(wide->c_str(), use == FileUse::kWriting ? L"wb" : L"rb");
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

bool hostIsFile(std::string_view programName) {
    const auto wide = wideName(programName);
    if (!wide) return false;
    DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool hostSameFile(std::string_view a, std::string_view b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// The Win32 path rules that md went by apply here too: letter case, trailing blanks and dots,
// device names, a leading backslash for the root of the current drive.
bool hostFolderExists(std::string_view programName) {
    const auto wide = wideName(programName);
    if (!wide) return false;
    DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileStamp> hostFileStamp(std::string_view programName) {
    const auto wide = wideName(programName);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!wide || !GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.written = localMinute(data.ftLastWriteTime);
    stamp.writtenRoundedUp = localMinute(roundedUpToTwoSeconds(data.ftLastWriteTime));
    return stamp;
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

}  // namespace tolvandrick
