#pragma once
// How a key press reported by the Windows console becomes the program's key events. Kept free
// of <windows.h> so the rules can be tested on any host; the console feeds it the fields of a
// key event record, with the character already in CP936.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace tolvandrick::win32keys {

// Virtual key codes and control key states, with the values the Win32 API documents.
namespace vk {
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kTab = 0x09;
constexpr std::uint16_t kClear = 0x0C;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kMenu = 0x12;
constexpr std::uint16_t kCapital = 0x14;
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kPrior = 0x21;
constexpr std::uint16_t kNext = 0x22;
constexpr std::uint16_t kEnd = 0x23;
constexpr std::uint16_t kHome = 0x24;
constexpr std::uint16_t kLeft = 0x25;
constexpr std::uint16_t kUp = 0x26;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint16_t kDown = 0x28;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kDelete = 0x2E;
constexpr std::uint16_t kDigit0 = 0x30;  // '0' to '9' follow
constexpr std::uint16_t kMultiply = 0x6A;
constexpr std::uint16_t kAdd = 0x6B;
constexpr std::uint16_t kSubtract = 0x6D;
constexpr std::uint16_t kDivide = 0x6F;
constexpr std::uint16_t kF1 = 0x70;  // F2 to F12 follow
constexpr std::uint16_t kNumLock = 0x90;
constexpr std::uint16_t kScroll = 0x91;
constexpr std::uint16_t kLeftShift = 0xA0;  // then right Shift, left/right Ctrl, left/right Alt
constexpr std::uint16_t kRightMenu = 0xA5;
constexpr std::uint16_t kOemPlus = 0xBB;  // the "=" key
constexpr std::uint16_t kOemMinus = 0xBD;
}  // namespace vk

namespace state {
constexpr std::uint32_t kRightAlt = 0x0001;
constexpr std::uint32_t kLeftAlt = 0x0002;
constexpr std::uint32_t kRightCtrl = 0x0004;
constexpr std::uint32_t kLeftCtrl = 0x0008;
constexpr std::uint32_t kShift = 0x0010;
constexpr std::uint32_t kEnhanced = 0x0100;
}  // namespace state

struct KeyRecord {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKey = 0;
    std::uint16_t scanCode = 0;
    // The key's character in CP936: empty when it has none or CP936 cannot hold it, two bytes
    // for a double-byte character.
    std::string character;
    // The key gave a character that CP936 cannot hold (its first code unit, where it takes
    // two).
    bool unheld = false;
    std::uint32_t controlState = 0;
};

// The key events one record stands for, in order: none for a release or a lone modifier or
// lock key, otherwise one press (two for a double-byte character) times the repeat count.
std::vector<KeyEvent> translate(const KeyRecord& record);

// The PC keyboard's extended code of a key that gives no character.
std::uint8_t extendedCode(std::uint16_t virtualKey, std::uint16_t scanCode,
                          std::uint32_t controlState);

}  // namespace tolvandrick::win32keys
