#include "exec/console.h"

#include <gtest/gtest.h>

#include "support/virtual_terminal.h"

namespace tolvandrick {
namespace {

using testing::VirtualTerminal;

struct ConsoleTest : ::testing::Test {
    VirtualTerminal terminal;
    Console console{terminal};
};

TEST_F(ConsoleTest, KeyWithoutCharacterReadsAsZeroThenItsCode) {
    terminal.extended(keycode::kF1);
    terminal.type("3");
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_EQ(console.readKey(), keycode::kF1);
    EXPECT_EQ(console.readKey(), '3');
}

TEST_F(ConsoleTest, AttributeStepsGiveBrightWhiteOnBlackFromAnyStart) {
    for (int start : {0x00, 0x07, 0x1E, 0xF0, 0x8C, 0xFF}) {
        terminal.setAttribute(static_cast<std::uint8_t>(start));
        console.highIntensity();
        console.foreground(15);
        console.background(0);
        EXPECT_EQ(terminal.attribute(), 15) << "from " << start;
    }
    terminal.setAttribute(0x80);
    console.highIntensity();
    EXPECT_EQ(terminal.attribute(), 0x88);
    console.background(3);
    EXPECT_EQ(terminal.attribute(), 0xB8);
}

struct LineCase {
    const char* what;
    std::vector<KeyEvent> keys;
    std::string result;
    int endColumn;  // where the input ended on its row before Enter moved on
};

KeyEvent ch(char c) {
    return KeyEvent::ofChar(static_cast<std::uint8_t>(c));
}
KeyEvent ext(std::uint8_t code) {
    return KeyEvent::ofExtended(code);
}

TEST_F(ConsoleTest, LineEditor) {
    const std::vector<LineCase> cases = {
        {"plain", {ch('a'), ch('b'), ch('\r')}, "ab", 3},
        {"backspace at the end", {ch('a'), ch('b'), ch(8), ch('c'), ch('\r')}, "ac", 3},
        {"backspace away from the end does nothing",
         {ch('a'), ch('b'), ext(keycode::kLeft), ch(8), ch('\r')},
         "ab",
         3},
        {"typing overwrites at the cursor",
         {ch('a'), ch('b'), ch('c'), ext(keycode::kHome), ch('X'), ext(keycode::kRight), ch('Y'),
          ch('\r')},
         "XbY",
         4},
        {"end goes back to the end",
         {ch('a'), ch('b'), ext(keycode::kHome), ext(keycode::kEnd), ch('c'), ch('\r')},
         "abc",
         4},
        {"escape clears", {ch('a'), ch('b'), ch(27), ch('z'), ch('\r')}, "z", 2},
        {"keypad slash types a slash, keypad enter ends",
         {ch('a'), ext(keycode::kKeypadSlash), ch('b'), ext(keycode::kKeypadEnter)},
         "a/b",
         4},
        {"other keys without a character are ignored",
         {ch('a'), ext(keycode::kF1), ext(keycode::kUp), ext(keycode::kDelete), ch('\r')},
         "a",
         2},
        {"left stops at the start", {ext(keycode::kLeft), ch('a'), ch('\r')}, "a", 2},
    };
    for (const auto& c : cases) {
        VirtualTerminal t;
        Console con(t);
        for (auto k : c.keys) t.press(k);
        Str line = con.readLine();
        EXPECT_EQ(line.str(), c.result) << c.what;
        EXPECT_EQ(t.screen().row(1), c.result) << c.what;
        EXPECT_EQ(t.cursor().column, 1) << c.what;
        EXPECT_EQ(t.cursor().row, 2) << c.what;
    }
}

TEST_F(ConsoleTest, LineEditorTakesAtMost254BytesAndEchoesFromTheCursor) {
    terminal.write("prompt");
    terminal.type(std::string(300, 'x'));
    terminal.type("\r");
    Str line = console.readLine();
    EXPECT_EQ(line.size(), 254u);
    auto screen = terminal.screen();
    EXPECT_EQ(screen.row(1), "prompt" + std::string(74, 'x'));
    EXPECT_EQ(screen.row(4), std::string(254 - 74 - 160, 'x'));
    EXPECT_EQ(screen.cursor.row, 5);
}

TEST_F(ConsoleTest, TwoByteCharacterArrivesAsTwoKeysAndStaysWhole) {
    terminal.type("\xD7\xC0\\");  // a character, then a real backslash
    terminal.type("\r");
    EXPECT_EQ(console.readLine().str(), "\xD7\xC0\\");
}

}  // namespace
}  // namespace tolvandrick
