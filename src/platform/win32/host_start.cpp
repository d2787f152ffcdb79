// What the program asks of its host before it starts: how its command line is read, the user's
// language, whether the interpreter can run in the working folder.

#include <windows.h>

#include <string>

#include "platform/start_up.h"
#include "platform/win32/user_language.h"
#include "platform/win32/working_folder.h"

// The arguments as they were given: MinGW-w64's C runtime would expand wildcards in them, so
// that "/?" became a one-letter name at the root of the drive, where there is one.
extern "C" {
int _dowildcard = 0;  // NOLINT(bugprone-reserved-identifier): the C runtime's own switch
}

namespace tolvandrick {

Language hostLanguage() {
    return win32::languageOfUser(GetUserDefaultUILanguage(), GetACP());
}

ProgramEnding hostProgramEnding() {
    return ProgramEnding::kTaskkill;
}

CommandLineRules hostCommandLineRules() {
    return CommandLineRules::kWindows;
}

namespace {

// The working folder's full path as GetCurrentDirectoryW gives it; empty when it cannot say.
std::wstring workingFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length >= folder.size()) {  // too long for the buffer: the size it needs
        folder.assign(length, L'\0');
        length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length >= folder.size()) length = 0;
    }
    folder.resize(length);
    return folder;
}

// A path with its short (8.3) names spelled long, as it is where the long name is not known.
std::wstring longName(const std::wstring& path) {
    const DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return path;
    std::wstring name(needed, L'\0');
    const DWORD length = GetLongPathNameW(path.c_str(), name.data(), needed);
    if (length == 0 || length >= needed) return path;
    name.resize(length);
    return name;
}

}  // namespace

bool hostInterpreterTakesWorkingFolder() {
    return win32::interpreterTakesFolder(workingFolder());
}

// The Windows folder of the system and, on a terminal server, of the user, each by its long
// name, as the working folder is.
bool hostWorkingFolderIsTheSystems() {
    const std::wstring folder = longName(workingFolder());
    for (auto ask : {GetWindowsDirectoryW, GetSystemWindowsDirectoryW}) {
        wchar_t windows[MAX_PATH + 1] = {};
        const UINT length = ask(windows, MAX_PATH + 1);
        if (length == 0 || length > MAX_PATH) continue;
        if (win32::insideWindowsFolder(folder, longName(std::wstring(windows, length)))) {
            return true;
        }
    }
    return false;
}

}  // namespace tolvandrick
