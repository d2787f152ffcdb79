#pragma once
// What the platform gives the console: raw primitives with no key protocol and no line editing.
// Columns and rows count from 1. Text is CP936 bytes, one column a byte: a double-byte character
// takes two columns and never straddles the right edge (the last column stays blank and the
// character starts the next row), as the Windows console and terminals draw it.
// Implemented by PosixTerminal (posix/posix_terminal.cpp) and Win32Terminal
// (win32/win32_terminal.cpp); the host (host.h) makes the one of its platform.

#include <cstdint>
#include <string_view>

namespace tolvandrick {

// A key press. A key with a character gives its byte in `character`; a key without one gives
// character 0 and its PC extended key code in `extended` (59 for F1, 72 for cursor up).
//
// Text the user pasted, where the terminal tells pastes from typing, arrives marked: each of its
// characters with `paste` kText, then one event of kEnd where the paste ends.
//
// A character typed or dropped that CP936 cannot hold (한, an emoji) arrives as one event of
// its own, `unheld`, with no byte: passed on as any other byte, it would name another file.
struct KeyEvent {
    enum class Paste : std::uint8_t { kNone, kText, kEnd };

    std::uint8_t character = 0;
    std::uint8_t extended = 0;
    Paste paste = Paste::kNone;
    bool unheld = false;

    static KeyEvent ofChar(std::uint8_t c) { return {c, 0}; }
    static KeyEvent ofExtended(std::uint8_t code) { return {0, code}; }
    static KeyEvent pasted(std::uint8_t c) { return {c, 0, Paste::kText}; }
    static KeyEvent endOfPaste() { return {0, 0, Paste::kEnd}; }
    static KeyEvent unheldCharacter(bool pasted = false) {
        return {0, 0, pasted ? Paste::kText : Paste::kNone, true};
    }
    bool isExtended() const { return character == 0 && paste != Paste::kEnd && !unheld; }
    bool fromPaste() const { return paste != Paste::kNone; }
    friend bool operator==(KeyEvent a, KeyEvent b) {
        return a.character == b.character && a.extended == b.extended && a.paste == b.paste &&
               a.unheld == b.unheld;
    }
};

struct CursorPosition {
    int column = 1;
    int row = 1;
};

// Extended key codes the line editor understands.
namespace keycode {
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kDelete = 83;
constexpr std::uint8_t kF1 = 59;
// The keypad's Enter and "/" have no code of their own in the PC table; they arrive as these
// two so the line editor can tell them apart from other keys without a character.
constexpr std::uint8_t kKeypadEnter = 28;
constexpr std::uint8_t kKeypadSlash = 53;
}  // namespace keycode

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Every cell becomes a blank in the current attribute; the cursor goes to 1,1.
    virtual void clear() = 0;
    // A position of 0 or beyond the window does nothing.
    virtual void moveCursor(int column, int row) = 0;
    virtual CursorPosition cursor() const = 0;
    virtual int columns() const = 0;
    virtual int rows() const = 0;
    // Bytes from the cursor in the current attribute; CR goes to column 1, LF one row down,
    // output wraps at the right edge and scrolls below the bottom row.
    virtual void write(std::string_view cp936) = 0;
    virtual void setAttribute(std::uint8_t attribute) = 0;
    virtual std::uint8_t attribute() const = 0;
    // Blocks until a key is pressed. Ends the program when no key can ever come.
    virtual KeyEvent readKeyEvent() = 0;
    // Whether a line input takes the control keys of a shell's prompt on this platform (Ctrl-A,
    // Ctrl-E, Ctrl-U ...) as editing keys, where a Windows console types their bytes.
    virtual bool hasPromptKeys() const { return false; }
};

}  // namespace tolvandrick
