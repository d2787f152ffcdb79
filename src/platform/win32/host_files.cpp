#include <windows.h>

#include <string>

#include "platform/host.h"
#include "platform/win32/wide_names.h"

namespace tolvandrick {
namespace {

// The ANSI functions take the names in the ANSI code page, 936 here, as the program holds
// them; the C++ library's narrow paths would not.
bool identify(std::string_view name, BY_HANDLE_FILE_INFORMATION& info) {
    std::string path(name);
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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

bool hostIsFile(std::string_view programName) {
    if (programName.empty()) return false;
    DWORD attributes = GetFileAttributesA(std::string(programName).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool hostSameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// The Win32 path rules that md went by apply here too: letter case, trailing blanks and dots,
// device names, a leading backslash for the root of the current drive.
bool hostFolderExists(std::string_view programName) {
    const std::wstring name = win32::wideFromCp936(programName);
    if (name.empty()) return false;
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileStamp> hostFileStamp(std::string_view programName) {
    const std::wstring name = win32::wideFromCp936(programName);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (name.empty() || !GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) ||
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
    std::wstring name = L"%USERPROFILE%\\" + win32::wideFromCp936(belowProfile);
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
    return {win32::cp936FromWide(expanded), !absent};
}

}  // namespace tolvandrick
