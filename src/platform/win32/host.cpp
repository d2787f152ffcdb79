#include "platform/host.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "core/program_exit.h"
#include "platform/win32/child_start.h"
#include "platform/win32/console_window.h"
#include "platform/win32/key_translation.h"
#include "platform/win32/texts.h"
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

// The row below the lowest one of the window that holds anything, so that a report never
// covers a row of the last screen; from the bottom row a line break scrolls the window up.
void startBelowScreen(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return;
    const SMALL_RECT window = info.srWindow;
    const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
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

class Win32Host : public Host {
  public:
    Win32Host(HANDLE input, HANDLE output)
        : terminal_(input, output), starter_([this] { terminal_.flushHeldByte(); }) {}

    Terminal& terminal() override { return terminal_; }
    ChildStarter& starter() override { return starter_; }

  private:
    Win32Terminal terminal_;
    Win32ChildStarter starter_;
};

}  // namespace

// The console is left as the program made it: its colours, code page and title are part of
// what the user sees after the end, as the commands that set them intend.
std::unique_ptr<Host> makeHost() {
    // The reports carry their own CR LF; the C runtime must not add a CR of its own.
    _setmode(_fileno(stdout), _O_BINARY);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!isConsoleInput(input) || !isConsoleOutput(output)) {
        throw ProgramExit{kNoConsoleStatus, std::string(text::kNeedsConsole)};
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
    DWORD processes[2];
    const DWORD count = GetConsoleProcessList(processes, 2);
    if (!win32::waitsBeforeWindowCloses(count, !report.empty())) return;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!isConsoleInput(input) || !isConsoleOutput(output)) return;
    writeToConsole(output, text::kPressKeyToClose);
    waitForKey(input);
    writeToConsole(output, "\r\n");
}

}  // namespace tolvandrick
