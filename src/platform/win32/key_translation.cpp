#include "platform/win32/key_translation.h"

#include <array>

namespace tolvandrick::win32keys {
namespace {

// Where the PC table gives a key a code of its own under Shift, Ctrl or Alt. A zero means
// the key's scan code, which is also the PC code of every key not listed.
struct PcCodes {
    std::uint16_t virtualKey;
    bool enhanced;  // the keypad's Enter and "/" share their virtual key with the main keys
    std::uint8_t plain, shift, ctrl, alt;
};

// One row per virtual key: the search ends at the first match, so a second row for the same key
// would never be reached.
constexpr std::array<PcCodes, 31> kPcTable = {{
    {vk::kF1 + 0, false, 59, 84, 94, 104},
    {vk::kF1 + 1, false, 60, 85, 95, 105},
    {vk::kF1 + 2, false, 61, 86, 96, 106},
    {vk::kF1 + 3, false, 62, 87, 97, 107},
    {vk::kF1 + 4, false, 63, 88, 98, 108},
    {vk::kF1 + 5, false, 64, 89, 99, 109},
    {vk::kF1 + 6, false, 65, 90, 100, 110},
    {vk::kF1 + 7, false, 66, 91, 101, 111},
    {vk::kF1 + 8, false, 67, 92, 102, 112},
    {vk::kF1 + 9, false, 68, 93, 103, 113},
    {vk::kF1 + 10, false, 133, 135, 137, 139},
    {vk::kF1 + 11, false, 134, 136, 138, 140},
    {vk::kHome, false, 71, 71, 119, 151},
    {vk::kUp, false, 72, 72, 141, 152},
    {vk::kPrior, false, 73, 73, 132, 153},
    {vk::kLeft, false, 75, 75, 115, 155},
    {vk::kClear, false, 76, 76, 143, 0},
    {vk::kRight, false, 77, 77, 116, 157},
    {vk::kEnd, false, 79, 79, 117, 159},
    {vk::kDown, false, 80, 80, 145, 160},
    {vk::kNext, false, 81, 81, 118, 161},
    {vk::kInsert, false, 82, 82, 146, 162},
    {vk::kDelete, false, 83, 83, 147, 163},
    {vk::kTab, false, 15, 15, 148, 165},
    {vk::kSubtract, false, 74, 74, 142, 74},
    {vk::kAdd, false, 78, 78, 144, 78},
    {vk::kMultiply, false, 55, 55, 150, 55},
    {vk::kDivide, true, keycode::kKeypadSlash, keycode::kKeypadSlash, 149, 164},
    {vk::kReturn, true, keycode::kKeypadEnter, keycode::kKeypadEnter, keycode::kKeypadEnter, 166},
    {vk::kOemMinus, false, 0, 0, 0, 130},
    {vk::kOemPlus, false, 0, 0, 0, 131},
}};

bool isModifierOrLock(std::uint16_t key) {
    switch (key) {
        case vk::kShift:
        case vk::kControl:
        case vk::kMenu:
        case vk::kCapital:
        case vk::kNumLock:
        case vk::kScroll:
            return true;
        default:
            return key >= vk::kLeftShift && key <= vk::kRightMenu;
    }
}

std::uint8_t altDigitCode(std::uint16_t key) {
    // Alt with 1 to 9 gives 120 to 128, with 0 gives 129.
    if (key == vk::kDigit0) return 129;
    // "1" gives 120 + (0x31 - 0x30 - 1) = 120 and "9" gives 128; "0" is taken out above because it
    // would come to 119, the table's code for Ctrl with Home.
    return static_cast<std::uint8_t>(120 + (key - vk::kDigit0 - 1));
}

}  // namespace

std::uint8_t extendedCode(std::uint16_t virtualKey, std::uint16_t scanCode,
                          std::uint32_t controlState) {
    const bool alt = (controlState & (state::kLeftAlt | state::kRightAlt)) != 0;
    const bool ctrl = (controlState & (state::kLeftCtrl | state::kRightCtrl)) != 0;
    const bool shift = (controlState & state::kShift) != 0;
    const bool enhanced = (controlState & state::kEnhanced) != 0;
    const auto scan = static_cast<std::uint8_t>(scanCode & 0xFF);

    if (alt && virtualKey >= vk::kDigit0 && virtualKey <= vk::kDigit0 + 9) {
        return altDigitCode(virtualKey);
    }
    for (const PcCodes& entry : kPcTable) {
        if (entry.virtualKey != virtualKey) continue;
        // Without the enhanced flag the main Enter leaves the loop here and gets its scan code,
        // not the keypad's code.
        if (entry.enhanced && !enhanced) break;
        // Alt wins over Ctrl and Ctrl over Shift: F1 with Ctrl and Shift gives 94, with Alt added
        // 104.
        std::uint8_t code = alt ? entry.alt : ctrl ? entry.ctrl : shift ? entry.shift : entry.plain;
        return code != 0 ? code : scan;
    }
    return scan;
}

std::vector<KeyEvent> translate(const KeyRecord& record) {
    std::vector<KeyEvent> events;
    if (!record.keyDown || isModifierOrLock(record.virtualKey)) return events;

    const bool leftAlt = (record.controlState & state::kLeftAlt) != 0;
    const bool enhanced = (record.controlState & state::kEnhanced) != 0;
    std::string character = record.character;
    // Wine's console on a terminal reports Esc without its character; Windows gives 27.
    if (character.empty() && record.virtualKey == vk::kEscape && !leftAlt) character = "\x1b";

    std::vector<KeyEvent> press;
    if (record.unheld && !leftAlt && !enhanced) {
        press.push_back(KeyEvent::unheldCharacter());
    } else if (!character.empty() && !leftAlt && !enhanced) {
        for (char c : character) press.push_back(KeyEvent::ofChar(static_cast<std::uint8_t>(c)));
    } else {
        press.push_back(KeyEvent::ofExtended(
            extendedCode(record.virtualKey, record.scanCode, record.controlState)));
    }
    const int repeats = record.repeatCount > 0 ? record.repeatCount : 1;
    for (int i = 0; i < repeats; ++i) events.insert(events.end(), press.begin(), press.end());
    return events;
}

}  // namespace tolvandrick::win32keys
