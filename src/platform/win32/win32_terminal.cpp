#include "platform/win32/win32_terminal.h"

#include <string>

#include "core/program_exit.h"
#include "platform/win32/key_translation.h"
#include "platform/win32/wide_text.h"

namespace tolvandrick {
namespace {

namespace k = win32keys;
static_assert(k::vk::kBack == VK_BACK && k::vk::kTab == VK_TAB && k::vk::kClear == VK_CLEAR &&
                  k::vk::kReturn == VK_RETURN && k::vk::kShift == VK_SHIFT &&
                  k::vk::kControl == VK_CONTROL && k::vk::kMenu == VK_MENU &&
                  k::vk::kCapital == VK_CAPITAL && k::vk::kEscape == VK_ESCAPE &&
                  k::vk::kPrior == VK_PRIOR && k::vk::kNext == VK_NEXT && k::vk::kEnd == VK_END &&
                  k::vk::kHome == VK_HOME && k::vk::kLeft == VK_LEFT && k::vk::kUp == VK_UP &&
                  k::vk::kRight == VK_RIGHT && k::vk::kDown == VK_DOWN &&
                  k::vk::kInsert == VK_INSERT && k::vk::kDelete == VK_DELETE &&
                  k::vk::kMultiply == VK_MULTIPLY && k::vk::kAdd == VK_ADD &&
                  k::vk::kSubtract == VK_SUBTRACT && k::vk::kDivide == VK_DIVIDE &&
                  k::vk::kF1 == VK_F1 && k::vk::kNumLock == VK_NUMLOCK &&
                  k::vk::kScroll == VK_SCROLL && k::vk::kLeftShift == VK_LSHIFT &&
                  k::vk::kRightMenu == VK_RMENU && k::vk::kOemPlus == VK_OEM_PLUS &&
                  k::vk::kOemMinus == VK_OEM_MINUS,
              "virtual key codes");
static_assert(k::state::kRightAlt == RIGHT_ALT_PRESSED && k::state::kLeftAlt == LEFT_ALT_PRESSED &&
                  k::state::kRightCtrl == RIGHT_CTRL_PRESSED &&
                  k::state::kLeftCtrl == LEFT_CTRL_PRESSED && k::state::kShift == SHIFT_PRESSED &&
                  k::state::kEnhanced == ENHANCED_KEY,
              "control key states");

// The character of a key as the program reads it, in CP936 whatever the console's input code
// page is: a double-byte character comes as its two bytes, one CP936 cannot hold gives none. The
// start-up's "chcp 936" sets that code page where it can; where it fails, the console keeps its
// own.
std::string inCp936(WCHAR character) {
    if (character == 0) return {};
    constexpr UINT kCp936 = 936;
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, &character, 1, bytes,
                                           static_cast<int>(sizeof bytes), nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return {};
    return std::string(bytes, static_cast<std::size_t>(length));
}

}  // namespace

// A character cut in two would show as marks: the terminal joins its writes first.
bool writeToConsole(HANDLE output, std::string_view cp936) {
    const std::wstring wide = win32::cp936ToWideShown(cp936);
    std::wstring_view rest(wide);
    while (!rest.empty()) {
        const DWORD chunk = rest.size() > 4096 ? 4096 : static_cast<DWORD>(rest.size());
        DWORD written = 0;
        if (!WriteConsoleW(output, rest.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

Win32Terminal::Win32Terminal(HANDLE input, HANDLE output) : input_(input), output_(output) {
    attribute_ = static_cast<std::uint8_t>(bufferInfo().wAttributes & 0xFF);
}

Win32Terminal::~Win32Terminal() {
    if (auto lone = joiner_.release()) writeToConsole(output_, *lone);
}

CONSOLE_SCREEN_BUFFER_INFO Win32Terminal::bufferInfo() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_, &info);
    return info;
}

// The whole buffer, so nothing of an earlier screen is left above the window either; the
// cursor at 0,0 brings the window back to the top. Each console call costs a round trip to the
// console's host, so a screen known to be blank is left as it is.
void Win32Terminal::clear() {
    joiner_.discard();
    if (blank_) return;
    const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo();
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD origin{0, 0};
    DWORD spaces = 0;
    DWORD coloured = 0;
    const bool emptied = FillConsoleOutputCharacterW(output_, L' ', cells, origin, &spaces);
    const bool recoloured =
        FillConsoleOutputAttribute(output_, attribute_, cells, origin, &coloured);
    const bool homed = SetConsoleCursorPosition(output_, origin);
    blank_ = emptied && recoloured && homed && spaces == cells && coloured == cells;
}

void Win32Terminal::moveCursor(int column, int row) {
    const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo();
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    const int height = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (column < 1 || row < 1 || column > width || row > height) return;
    flushHeldByte();
    blank_ = false;
    const COORD place{static_cast<SHORT>(info.srWindow.Left + column - 1),
                      static_cast<SHORT>(info.srWindow.Top + row - 1)};
    SetConsoleCursorPosition(output_, place);
}

CursorPosition Win32Terminal::cursor() const {
    const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo();
    return {info.dwCursorPosition.X - info.srWindow.Left + 1,
            info.dwCursorPosition.Y - info.srWindow.Top + 1};
}

int Win32Terminal::columns() const {
    const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo();
    return info.srWindow.Right - info.srWindow.Left + 1;
}

int Win32Terminal::rows() const {
    const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo();
    return info.srWindow.Bottom - info.srWindow.Top + 1;
}

void Win32Terminal::setAttribute(std::uint8_t attribute) {
    flushHeldByte();
    if (attribute != attribute_) blank_ = false;
    attribute_ = attribute;
    SetConsoleTextAttribute(output_, attribute_);
}

void Win32Terminal::write(std::string_view cp936) {
    if (!cp936.empty()) blank_ = false;
    for (const std::string& piece : joiner_.feed(cp936)) writeOrFail(piece);
}

void Win32Terminal::flushHeldByte() {
    if (auto lone = joiner_.release()) writeOrFail(*lone);
}

void Win32Terminal::handOver() {
    flushHeldByte();
    blank_ = false;
}

void Win32Terminal::writeOrFail(std::string_view bytes) {
    if (!writeToConsole(output_, bytes)) runtimeError(ioerror::kDiskWrite, Failed::kConsoleWrite);
}

void Win32Terminal::translateRecord(const KEY_EVENT_RECORD& record) {
    win32keys::KeyRecord key;
    key.keyDown = record.bKeyDown != FALSE;
    key.repeatCount = record.wRepeatCount;
    key.virtualKey = record.wVirtualKeyCode;
    key.scanCode = record.wVirtualScanCode;
    key.controlState = record.dwControlKeyState;
    const WCHAR unit = record.uChar.UnicodeChar;
    // A character beyond the BMP comes as two records; its second code unit adds no key.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return;
    if (key.keyDown) key.character = inCp936(unit);
    key.unheld = key.keyDown && unit != 0 && key.character.empty();
    for (KeyEvent event : win32keys::translate(key)) keys_.push_back(event);
}

// Records are read as UTF-16 and converted here: Wine's ReadConsoleInputA squeezes a
// double-byte character into one byte, where Windows gives its two bytes, and either gives the
// input code page's bytes, not necessarily CP936.
KeyEvent Win32Terminal::readKeyEvent() {
    blank_ = false;  // the user may have scrolled the window meanwhile
    while (keys_.empty()) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input_, &record, 1, &read) || read == 0) {
            runtimeError(ioerror::kDiskRead, Failed::kKeyboardRead);
        }
        if (record.EventType == KEY_EVENT) translateRecord(record.Event.KeyEvent);
    }
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace tolvandrick
