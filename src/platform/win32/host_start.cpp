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

bool hostInterpreterTakesWorkingFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length >= folder.size()) {  // too long for the buffer: the size it needs
        folder.assign(length, L'\0');
        length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length >= folder.size()) length = 0;
    }
    folder.resize(length);
    return win32::interpreterTakesFolder(folder);
}

}  // namespace tolvandrick
