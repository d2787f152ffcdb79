// The console control handler's part of the Windows build, run under Wine by the scenario
// win32_interruption.sh, one case a process (the handler ends a process's run for good):
//   interruption_check making FILE        a file made while the handler begins is removed
//   interruption_check made-late FILE     nothing is made once the handler has begun
//   interruption_check child FILE         the child the program waits for ends before the
//                                         files go, and the handler waits no longer than it must
//   interruption_check stuck-child FILE   a child that never ends keeps the handler not for ever
//   interruption_check prompt PROGRAM...  a command prompt: runs the program on this console,
//                                         the interrupt key left to it, then writes how many
//                                         keys it left unread into the file KEYS_LEFT names
// Exit status 0 when the case holds, 1 with a line on standard error when not.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/interruption.h"
#include "platform/win32/interruption_files.h"

namespace {

namespace interruption = tolvandrick::win32::interruption;

int fails(const char* what) {
    std::fprintf(stderr, "interruption_check: %s\n", what);
    return 1;
}

bool exists(const char* file) {
    return GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES;
}

void make(const char* file, const char* text) {
    HANDLE h = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    CloseHandle(h);
}

HANDLE startSelf(const std::string& arguments) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = "\"" + std::string(self) + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
        return nullptr;
    }
    CloseHandle(child.hThread);
    return child.hProcess;
}

// The program's thread makes the file, inside its Making, while the handler begins.
int making(const char* file) {
    tolvandrick::hostRemoveOnInterruption(file);
    HANDLE inside = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct Work {
        const char* file;
        HANDLE inside;
    } work{file, inside};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* given) -> DWORD {
            auto* w = static_cast<Work*>(given);
            const interruption::Making making;
            SetEvent(w->inside);
            Sleep(200);  // the handler has begun meanwhile
            make(w->file, "made");
            return 0;
        },
        &work, 0, nullptr);
    WaitForSingleObject(inside, INFINITE);
    interruption::endProgram();
    WaitForSingleObject(thread, INFINITE);
    return exists(file) ? fails("the file made while the handler began is still there") : 0;
}

// Once the handler has begun, the program's thread makes nothing more.
int madeLate(const char* file) {
    interruption::endProgram();
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* given) -> DWORD {
            const interruption::Making making;
            make(static_cast<const char*>(given), "late");
            return 0;
        },
        const_cast<char*>(file), 0, nullptr);
    const bool held = WaitForSingleObject(thread, 500) == WAIT_TIMEOUT;
    if (!held || exists(file)) return fails("a file was made after the handler began");
    return 0;
}

// The handler waits for the child, which writes the file once more as it ends, then removes it.
int child(const char* file) {
    make(file, "batch");
    tolvandrick::hostRemoveOnInterruption(file);
    HANDLE writer = startSelf(std::string("writer ") + file);
    if (writer == nullptr) return fails("the child could not be started");
    interruption::started(writer);
    interruption::endProgram();
    WaitForSingleObject(writer, INFINITE);
    return exists(file) ? fails("the child wrote the file again after it was removed") : 0;
}

int stuckChild(const char* file) {
    make(file, "batch");
    tolvandrick::hostRemoveOnInterruption(file);
    HANDLE sleeper = startSelf("sleeper");
    if (sleeper == nullptr) return fails("the child could not be started");
    interruption::started(sleeper);
    HANDLE handler = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            interruption::endProgram();
            return 0;
        },
        nullptr, 0, nullptr);
    // The end of a case that hangs, not a measure of speed.
    const bool returned = WaitForSingleObject(handler, 10000) == WAIT_OBJECT_0;
    TerminateProcess(sleeper, 0);
    if (!returned) return fails("the handler waited for a child that never ends");
    return exists(file) ? fails("the file stayed") : 0;
}

BOOL WINAPI leaveItToTheProgram(DWORD) {
    return TRUE;
}

int prompt(const std::string& line) {
    SetConsoleCtrlHandler(leaveItToTheProgram, TRUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    std::string command = line;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
        return fails("the program could not be started");
    }
    WaitForSingleObject(program.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(program.hProcess, &status);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD waiting = 0;
    GetNumberOfConsoleInputEvents(input, &waiting);
    int keys = 0;
    for (DWORD i = 0; i < waiting; ++i) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) break;
        keys += record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
                record.Event.KeyEvent.uChar.UnicodeChar != 0;
    }
    const char* report = std::getenv("KEYS_LEFT");
    if (report != nullptr) {
        make(report, std::to_string(keys).c_str());
    }
    return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string use = argc > 1 ? argv[1] : "";
    if (use == "writer" && argc > 2) {
        Sleep(200);
        make(argv[2], "again");
        return 0;
    }
    if (use == "sleeper") {
        Sleep(INFINITE);
    }
    if (use == "prompt" && argc > 2) {
        std::string line;
        for (int i = 2; i < argc; ++i)
            line += std::string(i > 2 ? " " : "") + "\"" + argv[i] + "\"";
        return prompt(line);
    }
    if (argc < 3) return fails("usage: interruption_check CASE FILE");
    if (use == "making") return making(argv[2]);
    if (use == "made-late") return madeLate(argv[2]);
    if (use == "child") return child(argv[2]);
    if (use == "stuck-child") return stuckChild(argv[2]);
    return fails("no such case");
}
