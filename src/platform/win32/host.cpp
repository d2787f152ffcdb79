#include "platform/host.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/program_exit.h"
#include "core/stream_texts.h"
#include "platform/start_up.h"
#include "platform/win32/child_start.h"
#include "platform/win32/console_window.h"
#include "platform/win32/interruption_files.h"
#include "platform/win32/key_translation.h"
#include "platform/win32/win32_terminal.h"

namespace tolvandrick {
namespace {

// Exit status when the program has no console to run on.
constexpr int kNoConsoleStatus = 1;

bool isConsoleInput(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool isConsoleOutput(HANDLE handle) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleScreenBufferInfo(handle, &info);
}

// The name of the claim on a folder: its volume and its file index, which are the same however
// the folder is reached (a link, another letter case, a subst drive). Nothing when the folder
// cannot be asked.
std::string claimNameOfWorkingFolder() {
    HANDLE folder = CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(folder, &info) != 0;
    CloseHandle(folder);
    if (!known) return {};
    char name[64];
    std::snprintf(name, sizeof name, "Local\\Tolvandrick-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh),
                  static_cast<unsigned long>(info.nFileIndexLow));
    return name;
}

// Keys still waiting when the program ends would go to whatever reads the console next, the
// command prompt the program was started from: pasted lines would run there as commands. The
// working files this run holds go (Ctrl-C, Ctrl-Break, the window's close button, a logoff or
// a shutdown alike).
BOOL WINAPI onConsoleEnd(DWORD) {
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    win32::interruption::endProgram();
    return FALSE;  // the system's own handling ends the program
}

// The row below the lowest one of the window that holds anything, so that a report never
// covers a row of the last screen; from the bottom row a line break scrolls the window up.
void startBelowScreen(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return;
    const SMALL_RECT window = info.srWindow;
    const int columns = window.Right - window.Left + 1;
    const auto width = static_cast<DWORD>(columns);
    std::wstring row(width, L' ');
    SHORT below = window.Top;
    for (SHORT y = window.Top; y <= window.Bottom; ++y) {
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(output, row.data(), width, COORD{window.Left, y}, &read)) {
            return;
        }
        if (row.find_first_not_of(std::wstring_view(L" \0", 2), 0) < read) below = y + 1;
    }
    if (below <= window.Bottom) {
        SetConsoleCursorPosition(output, COORD{0, below});
        return;
    }
    SetConsoleCursorPosition(output, COORD{0, window.Bottom});
    writeToConsole(output, "\r\n");
}

// A key pressed from now on: keys typed before the report could be read do not count, and
// neither do Shift, Ctrl, Alt or a lock key alone.
void waitForKey(HANDLE input) {
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
        if (record.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        win32keys::KeyRecord press;
        press.keyDown = key.bKeyDown != FALSE;
        press.virtualKey = key.wVirtualKeyCode;
        press.scanCode = key.wVirtualScanCode;
        press.controlState = key.dwControlKeyState;
        if (!win32keys::translate(press).empty()) return;
    }
}

// A window opened for the program alone closes with it: what it shows last waits for a key.
void keepWindowForReading(HANDLE output, bool shown, std::string_view prompt) {
    DWORD processes[2];
    const DWORD count = GetConsoleProcessList(processes, 2);
    if (!win32::waitsBeforeWindowCloses(count, shown)) return;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!isConsoleInput(input) || !isConsoleOutput(output)) return;
    writeToConsole(output, prompt);
    waitForKey(input);
    writeToConsole(output, "\r\n");
}

class Win32Host : public Host {
  public:
    Win32Host(HANDLE input, HANDLE output)
        : input_(input), terminal_(input, output), starter_([this] { terminal_.handOver(); }) {
        SetConsoleCtrlHandler(onConsoleEnd, TRUE);
    }
    ~Win32Host() override {
        FlushConsoleInputBuffer(input_);
        SetConsoleCtrlHandler(onConsoleEnd, FALSE);
        if (claim_ != nullptr) CloseHandle(claim_);
    }
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    Terminal& terminal() override { return terminal_; }
    ChildStarter& starter() override { return starter_; }

    // A named kernel object, which the system removes with its last handle; the handle is not
    // inherited (no security attributes), and children are started without handles anyway.
    bool claimWorkingFolder() override {
        if (claim_ != nullptr) return true;
        const std::string name = claimNameOfWorkingFolder();
        if (name.empty()) return true;
        HANDLE claim = CreateMutexA(nullptr, FALSE, name.c_str());
        const DWORD error = GetLastError();
        if (claim == nullptr) return error != ERROR_ACCESS_DENIED;  // held by another user
        if (error == ERROR_ALREADY_EXISTS) {
            CloseHandle(claim);
            return false;
        }
        claim_ = claim;
        return true;
    }

  private:
    HANDLE input_;
    Win32Terminal terminal_;
    Win32ChildStarter starter_;
    HANDLE claim_ = nullptr;
};

}  // namespace

// The console is left as the program made it: its colours, code page and title are part of
// what the user sees after the end, as the commands that set them intend.
std::unique_ptr<Host> makeHost() {
    // The reports carry their own CR LF; the C runtime must not add a CR of its own.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!isConsoleInput(input) || !isConsoleOutput(output)) {
        throw ProgramExit{kNoConsoleStatus, errorLine(text::kNeedsConsole), true};
    }
    return std::make_unique<Win32Host>(input, output);
}

void hostShowReport(std::string_view report) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!report.empty()) {
        if (isConsoleOutput(output)) {
            startBelowScreen(output);
            writeToConsole(output, report);
        } else {
            // A file or a pipe takes the program's bytes as they are.
            std::fwrite(report.data(), 1, report.size(), stdout);
            std::fflush(stdout);
        }
    }
    // The report is the program's own, in Chinese as all of them.
    keepWindowForReading(output, !report.empty(), text::kPressKeyToClose.chinese);
}

// The help or the version: on the console, in the run's language.
void hostAnswered() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    keepWindowForReading(output, isConsoleOutput(output),
                         inLanguage(text::kPressKeyToClose, runLanguage()));
}

}  // namespace tolvandrick
