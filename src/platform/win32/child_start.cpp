#include "platform/win32/child_start.h"

#include <windows.h>

#include <vector>

#include "platform/win32/interruption_files.h"

namespace tolvandrick {

// No application name: Windows finds the program (cmd.exe for a batch file) from the command
// line alone. Nothing is inherited and nothing is redirected, so the child writes to and reads
// from the program's console, in the program's working directory, with its environment.
bool Win32ChildStarter::runAndWait(std::string_view commandLine, const BatchFacts& /*facts*/) {
    win32::interruption::holdIfEnding();
    if (beforeStart_) beforeStart_();
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');  // CreateProcessA may write into its command line
    STARTUPINFOA startup{};
    startup.cb = static_cast<DWORD>(sizeof startup);
    PROCESS_INFORMATION child{};
    {
        const win32::interruption::Making making;
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                            nullptr, nullptr, &startup, &child)) {
            return false;
        }
        CloseHandle(child.hThread);
        win32::interruption::started(child.hProcess);
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    win32::interruption::ended();
    CloseHandle(child.hProcess);
    return true;
}

}  // namespace tolvandrick
