#include "platform/win32/key_translation.h"

#include <gtest/gtest.h>

#include <ostream>

#include "exec/console.h"
#include "support/virtual_terminal.h"

namespace tolvandrick {

void PrintTo(const KeyEvent& key, std::ostream* out) {
    if (key.unheld) {
        *out << "unheld";
    } else if (key.isExtended()) {
        *out << "0+" << int(key.extended);
    } else {
        *out << "'" << int(key.character) << "'";
    }
}

namespace {

using namespace win32keys;
using Keys = std::vector<KeyEvent>;

// The cast keeps bytes above 127 intact where char is signed: '\xD6' is -42 there and becomes 214.
KeyEvent chr(char c) {
    return KeyEvent::ofChar(static_cast<std::uint8_t>(c));
}
KeyEvent ext(std::uint8_t code) {
    return KeyEvent::ofExtended(code);
}

// A key whose character CP936 cannot hold (한 typed, a path dropped that holds it).
KeyRecord unheld(std::uint32_t controlState = 0) {
    KeyRecord record;
    record.unheld = true;
    record.controlState = controlState;
    return record;
}

// Leaves keyDown and repeatCount at their defaults, which the table relies on to mean one press;
// cases about releases or repeats change the returned record.
KeyRecord press(std::uint16_t virtualKey, std::uint16_t scanCode, std::string character,
                std::uint32_t controlState = 0) {
    KeyRecord record;
    record.virtualKey = virtualKey;
    record.scanCode = scanCode;
    record.character = std::move(character);
    record.controlState = controlState;
    return record;
}

// Windows reports AltGr as right Alt together with left Ctrl. A character typed that way must stay
// a character, while left Alt turns the same kind of key into an extended code.
constexpr std::uint32_t kAltGr = state::kRightAlt | state::kLeftCtrl;

struct KeyCase {
    const char* what;
    KeyRecord record;
    // Often the extended code is the scan code itself, as 72 for up. With left Alt the top row
    // gets 118 more, so scan code 2 gives 120 and 13 gives 131; F1 moves from 59 to 84, 94 or 104
    // with Shift, Ctrl or Alt. Empty means that the record must give no key.
    Keys keys;
};

// Scan codes as a US keyboard reports them.
const std::vector<KeyCase> kCases = {
    KeyCase{"letter", press('A', 30, "a"), {chr('a')}},
    KeyCase{"shifted letter", press('A', 30, "A", state::kShift), {chr('A')}},
    KeyCase{"ctrl letter", press('A', 30, "\x01", state::kLeftCtrl), {chr('\x01')}},
    KeyCase{"digit", press('3', 4, "3"), {chr('3')}},
    KeyCase{"enter", press(vk::kReturn, 28, "\r"), {chr('\r')}},
    KeyCase{"backspace", press(vk::kBack, 14, "\b"), {chr('\b')}},
    KeyCase{"escape", press(vk::kEscape, 1, "\x1b"), {chr('\x1b')}},
    KeyCase{"escape without its character", press(vk::kEscape, 1, ""), {chr('\x1b')}},
    KeyCase{"double-byte character", press(0, 0, "\xD6\xD0"), {chr('\xD6'), chr('\xD0')}},
    KeyCase{"a character CP936 cannot hold", unheld(), {KeyEvent::unheldCharacter()}},
    KeyCase{"such a character with the left Alt", unheld(state::kLeftAlt), {ext(0)}},
    KeyCase{"AltGr character stays", press('Q', 16, "@", kAltGr), {chr('@')}},
    KeyCase{"right Alt character stays", press('Q', 16, "@", state::kRightAlt), {chr('@')}},
    KeyCase{"left Alt letter", press('A', 30, "a", state::kLeftAlt), {ext(30)}},
    KeyCase{"left Alt B is the code of 0", press('B', 48, "b", state::kLeftAlt), {ext(48)}},
    KeyCase{"left Alt digit", press('1', 2, "1", state::kLeftAlt), {ext(120)}},
    KeyCase{"left Alt zero", press('0', 11, "0", state::kLeftAlt), {ext(129)}},
    KeyCase{"left Alt minus", press(vk::kOemMinus, 12, "-", state::kLeftAlt), {ext(130)}},
    KeyCase{"left Alt equals", press(vk::kOemPlus, 13, "=", state::kLeftAlt), {ext(131)}},
    KeyCase{"left Alt enter", press(vk::kReturn, 28, "\r", state::kLeftAlt), {ext(28)}},
    KeyCase{"up", press(vk::kUp, 72, "", state::kEnhanced), {ext(72)}},
    KeyCase{"keypad up, num lock off", press(vk::kUp, 72, ""), {ext(72)}},
    KeyCase{"home", press(vk::kHome, 71, "", state::kEnhanced), {ext(71)}},
    KeyCase{"delete", press(vk::kDelete, 83, "", state::kEnhanced), {ext(83)}},
    KeyCase{"ctrl left", press(vk::kLeft, 75, "", state::kLeftCtrl), {ext(115)}},
    KeyCase{"alt up", press(vk::kUp, 72, "", state::kLeftAlt), {ext(152)}},
    KeyCase{"F1", press(vk::kF1, 59, ""), {ext(59)}},
    KeyCase{"shift F1", press(vk::kF1, 59, "", state::kShift), {ext(84)}},
    KeyCase{"ctrl F1", press(vk::kF1, 59, "", state::kRightCtrl), {ext(94)}},
    KeyCase{"alt F1", press(vk::kF1, 59, "", state::kLeftAlt), {ext(104)}},
    KeyCase{"F10", press(vk::kF1 + 9, 68, ""), {ext(68)}},
    KeyCase{"F11", press(vk::kF1 + 10, 87, ""), {ext(133)}},
    KeyCase{"F12", press(vk::kF1 + 11, 88, ""), {ext(134)}},
    KeyCase{"keypad enter", press(vk::kReturn, 28, "\r", state::kEnhanced),
            {ext(keycode::kKeypadEnter)}},
    KeyCase{"keypad slash", press(vk::kDivide, 53, "/", state::kEnhanced),
            {ext(keycode::kKeypadSlash)}},
    KeyCase{"main slash", press(0xBF, 53, "/"), {chr('/')}},
    KeyCase{"ctrl 2 has no character", press('2', 3, "", state::kLeftCtrl), {ext(3)}},
    KeyCase{"release", [] { auto r = press('A', 30, "a"); r.keyDown = false; return r; }(),
            {}},
    KeyCase{"shift alone", press(vk::kShift, 42, "", state::kShift), {}},
    KeyCase{"ctrl alone", press(vk::kControl, 29, "", state::kLeftCtrl), {}},
    KeyCase{"alt alone", press(vk::kMenu, 56, "", state::kLeftAlt), {}},
    KeyCase{"caps lock", press(vk::kCapital, 58, ""), {}},
    KeyCase{"num lock", press(vk::kNumLock, 69, "", state::kEnhanced), {}},
    KeyCase{"scroll lock", press(vk::kScroll, 70, ""), {}},
    KeyCase{"repeated letter", [] { auto r = press('X', 45, "x"); r.repeatCount = 3; return r; }(),
            {chr('x'), chr('x'), chr('x')}},
    KeyCase{"repeated arrow",
            [] { auto r = press(vk::kDown, 80, "", state::kEnhanced); r.repeatCount = 2; return r; }(),
            {ext(80), ext(80)}},
    KeyCase{"repeated double-byte character",
            [] { auto r = press(0, 0, "\xB0\xA1"); r.repeatCount = 2; return r; }(),
            {chr('\xB0'), chr('\xA1'), chr('\xB0'), chr('\xA1')}},
};

TEST(KeyTranslation, GivesTheProgramsKeys) {
    for (const KeyCase& c : kCases) EXPECT_EQ(translate(c.record), c.keys) << c.what;
}

// What the console reports, through the translation, to the line editor: the line on Enter.
std::string lineFrom(const std::vector<KeyRecord>& records) {
    testing::VirtualTerminal terminal;
    for (const KeyRecord& record : records) {
        for (KeyEvent key : translate(record)) terminal.press(key);
        // Consoles report key releases too. If one gave a key, every character of the line would
        // appear twice.
        KeyRecord release = record;
        release.keyDown = false;
        for (KeyEvent key : translate(release)) terminal.press(key);
    }
    // Enter has to be queued before readLine runs, since it is what ends the line.
    for (KeyEvent key : translate(press(vk::kReturn, 28, "\r"))) terminal.press(key);
    Console console(terminal);
    return console.readLine().str();
}

TEST(KeyTranslation, KeysReachTheLineEditorInWholeCharacters) {
    const KeyRecord jia = press(0, 0, "甲"), yi = press(0, 0, "乙"), bing = press(0, 0, "丙");
    const KeyRecord x = press('X', 45, "x"), backspace = press(vk::kBack, 14, "\b");
    const KeyRecord left = press(vk::kLeft, 75, "", state::kEnhanced);
    const KeyRecord right = press(vk::kRight, 77, "", state::kEnhanced);
    const KeyRecord home = press(vk::kHome, 71, "", state::kEnhanced);
    // With 253 bytes typed, a double-byte character would need 255. The expected 254 x show that
    // it is refused whole, not cut in half, and that a single byte still fits afterwards.
    KeyRecord limit = x;
    limit.repeatCount = 253;
    struct Case {
        std::vector<KeyRecord> records;
        std::string line;
    };
    // Typing overwrites. An x on the first half of 甲 leaves a blank for the other half, and 甲 at
    // the start of xxx replaces two of them. At the start of x乙x it replaces only the x, and the
    // line grows by a byte so that 乙 is not split.
    const Case cases[] = {
        {{x, jia, yi, backspace}, "x甲"},
        {{jia, yi, bing, backspace, backspace, x}, "甲x"},
        {{x, x, backspace}, "x"},
        {{jia, yi, left, bing}, "甲丙"},
        {{jia, yi, home, right, bing}, "甲丙"},
        {{jia, yi, home, x}, "x 乙"},
        {{x, x, x, home, jia}, "甲x"},
        {{x, yi, x, home, jia}, "甲乙x"},
        {{limit, jia, x}, std::string(254, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(lineFrom(c.records), c.line) << c.line;
}

}  // namespace
}  // namespace tolvandrick
