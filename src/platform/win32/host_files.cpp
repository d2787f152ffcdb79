#include <windows.h>

#include <string>

#include "platform/host.h"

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

}  // namespace tolvandrick
