/*
 * Drives the console's key reading, colours and line editor through a virtual terminal that holds
 * queued keys and a screen. Keys are queued first; readKey or readLine then takes them, and the
 * tests compare the returned bytes, the rows shown and the cursor. The state just before Enter
 * comes from the screens the terminal keeps as keys are read, since afterwards the cursor has
 * already left the input. Tables of cases cover overwriting, double-byte characters, wrapping,
 * prompt keys and pastes, and a random test compares the echo with the same line written afresh.
 */
#include "exec/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <variant>

#include "core/cp936.h"
#include "support/virtual_terminal.h"

namespace tolvandrick {
namespace {

using testing::Screen;
using testing::VirtualTerminal;

// The order of the members matters: the console is built on the terminal, so the terminal has to
// be declared first, and it is then also destroyed last.
struct ConsoleTest : ::testing::Test {
    VirtualTerminal terminal;
    Console console{terminal};
};

// A key such as F1 takes two calls of readKey, 0 and then its code, so a caller that gets 0 has to
// read once more. The 3 behind it shows that nothing of the pair is left over.
TEST_F(ConsoleTest, KeyWithoutCharacterReadsAsZeroThenItsCode) {
    terminal.extended(keycode::kF1);
    terminal.type("3");
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_EQ(console.readKey(), keycode::kF1);
    EXPECT_EQ(console.readKey(), '3');
}

TEST_F(ConsoleTest, AttributeStepsGiveBrightWhiteOnBlackFromAnyStart) {
    // The starts 0xF0, 0x8C and 0xFF have bit 7 set, and 0x1E and 0xF0 a background colour. Ending
    // at 15 from each shows that the three steps together leave nothing of the old attribute.
    for (int start : {0x00, 0x07, 0x1E, 0xF0, 0x8C, 0xFF}) {
        terminal.setAttribute(static_cast<std::uint8_t>(start));
        console.highIntensity();
        console.foreground(15);
        console.background(0);
        EXPECT_EQ(terminal.attribute(), 15) << "from " << start;
    }
    // highIntensity adds bit 3: 0x80 becomes 0x88. background(3) then puts 3 into bits 4 to 6,
    // 0x88 with 0x30 giving 0xB8, and keeps both bit 7 and the low four bits.
    terminal.setAttribute(0x80);
    console.highIntensity();
    EXPECT_EQ(terminal.attribute(), 0x88);
    console.background(3);
    EXPECT_EQ(terminal.attribute(), 0xB8);
}

// The keys here include the one that ends the line, because keypad Enter is tested as well as the
// ordinary one. Columns count from 1, so after "ab" the cursor stands at 3.
struct LineCase {
    const char* what;
    std::vector<KeyEvent> keys;
    testing::Cp936 result;
    int cursorColumn;  // where the cursor stood on the input's row when Enter came
};

// Where char is signed, a byte such as 0xD7 would be negative; the cast gives its value from 0 to
// 255.
KeyEvent ch(char c) {
    return KeyEvent::ofChar(static_cast<std::uint8_t>(c));
}
KeyEvent ext(std::uint8_t code) {
    return KeyEvent::ofExtended(code);
}

TEST_F(ConsoleTest, LineEditor) {
    // Typing replaces what is under the cursor and inserts nothing. In the Home case "abc" becomes
    // "Xbc", Right passes over b, and Y replaces c: "XbY", with the cursor behind it at column 4.
    const std::vector<LineCase> cases = {
        {"plain", {ch('a'), ch('b'), ch('\r')}, "ab", 3},
        {"backspace at the end", {ch('a'), ch('b'), ch(8), ch('c'), ch('\r')}, "ac", 3},
        {"backspace away from the end does nothing",
         {ch('a'), ch('b'), ext(keycode::kLeft), ch(8), ch('\r')},
         "ab",
         2},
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
        // A terminal for each case, so that the input starts at row 1, column 1 of an empty screen
        // and no key of an earlier case is left.
        VirtualTerminal t;
        Console con(t);
        for (auto k : c.keys) t.press(k);
        Str line = con.readLine();
        EXPECT_EQ(line.str(), c.result) << c.what;
        EXPECT_EQ(t.screen().row(1), c.result) << c.what;
        // The last screen kept is the one Enter met. After readLine the cursor is at the start of
        // row 2, so its place in the input can be read only from here.
        const Screen& beforeEnter = t.screensAtKeys().back();
        EXPECT_EQ(beforeEnter.cursor.column, c.cursorColumn) << c.what;
        EXPECT_EQ(beforeEnter.cursor.row, 1) << c.what;
        EXPECT_EQ(t.cursor().column, 1) << c.what;
        EXPECT_EQ(t.cursor().row, 2) << c.what;
    }
}

TEST_F(ConsoleTest, LineEditorTakesAtMost254BytesAndEchoesFromTheCursor) {
    terminal.write("prompt");
    terminal.type(std::string(300, 'x'));
    terminal.type("\r");
    Str line = console.readLine();
    // Of the 300 bytes, 46 are refused at the limit, yet the Enter behind them still ends the
    // line.
    EXPECT_EQ(line.size(), 254u);
    auto screen = terminal.screen();
    // On 80 columns the prompt takes 6 cells and leaves 74 for row 1. Rows 2 and 3 hold 160 more,
    // and the remaining 254 - 74 - 160 = 20 stand on row 4, so Enter moves the cursor to row 5.
    EXPECT_EQ(screen.row(1), "prompt" + std::string(74, 'x'));
    EXPECT_EQ(screen.row(4), std::string(254 - 74 - 160, 'x'));
    EXPECT_EQ(screen.cursor.row, 5);
}

TEST_F(ConsoleTest, TwoByteCharacterArrivesAsTwoKeysAndStaysWhole) {
    // In CP936 a backslash byte can also be the second half of a character. Here 0xC0 already
    // completes 0xD7, so the backslash has to stand for itself.
    terminal.type("\xD7\xC0\\");  // a character, then a real backslash
    terminal.type("\r");
    EXPECT_EQ(console.readLine().str(), "\xD7\xC0\\");
}

// Keys as the platforms give them: text a byte a key, a double-byte character as two keys.
std::vector<KeyEvent> keys(
    std::initializer_list<std::variant<std::string_view, std::uint8_t>> parts) {
    std::vector<KeyEvent> all;
    for (const auto& part : parts) {
        // The type of a part decides what it becomes: text such as "\b" turns into character keys,
        // while a key code such as kLeft, being a std::uint8_t, turns into an extended key.
        if (const auto* text = std::get_if<std::string_view>(&part)) {
            for (char c : *text) all.push_back(ch(c));
        } else {
            all.push_back(ext(std::get<std::uint8_t>(part)));
        }
    }
    return all;
}

// Columns count cells, and a double-byte character takes two: "a甲" leaves the cursor at 1 + 1 + 2
// = 4.
struct EditCase {
    const char* what;
    std::vector<KeyEvent> keys;  // Enter follows
    testing::Cp936 result;
    int cursorColumn;  // where the cursor stood when Enter came
};

constexpr std::uint8_t kLeft = keycode::kLeft;
constexpr std::uint8_t kRight = keycode::kRight;
constexpr std::uint8_t kHome = keycode::kHome;

// Every edit works in whole characters, and the row shows exactly the bytes the line keeps.
TEST(LineEditor, EditsWholeCharacters) {
    // Overwriting never leaves half a character. A byte over 甲 puts a blank in its second cell, so
    // what follows stays in place: "tree.甲" goes through "tree.t " and "tree.tx" to "tree.txt". 甲
    // over the a of "a乙c" cannot take a second byte without splitting 乙, so the line grows from 4
    // bytes to 5. A lead byte is held until the next key; when that is a move, Escape or a byte
    // that cannot be a second one, the lead byte goes and the key still does its work.
    const std::vector<EditCase> cases = {
        {"backspace removes a double-byte character whole", keys({"a甲乙\b"}), "a甲", 4},
        {"three backspaces over three characters, then typing", keys({"甲乙丙\b\b my"}), "甲 my",
         6},
        {"a byte typed after a removed character joins nothing", keys({"甲\bA"}), "A", 2},
        {"backspace over ASCII", keys({"ab\b"}), "a", 2},
        {"left steps over a double-byte character", keys({"甲乙", kLeft, "丙"}), "甲丙", 5},
        {"right steps over a double-byte character", keys({"甲乙", kHome, kRight, "丙"}), "甲丙",
         5},
        {"left then right come back to the end", keys({"a甲", kLeft, kLeft, kRight, kRight, "b"}),
         "a甲b", 5},
        {"backspace after left does nothing", keys({"甲乙", kLeft, "\b"}), "甲乙", 3},
        {"a byte over a double-byte character leaves a blank in its place",
         keys({"甲乙", kHome, "x"}), "x 乙", 2},
        {"the blank is overwritten next", keys({"tree.甲", kLeft, "txt"}), "tree.txt", 9},
        {"a double-byte character over a double-byte one", keys({"甲乙", kHome, "丙"}), "丙乙", 3},
        {"a double-byte character over two bytes", keys({"abc", kHome, "甲"}), "甲c", 3},
        {"a double-byte character over a byte before a double-byte one keeps that one",
         keys({"a乙c", kHome, "甲"}), "甲乙c", 3},
        {"a double-byte character over the last byte", keys({"ab", kLeft, "甲"}), "a甲", 4},
        {"escape clears a line of double-byte characters",
         keys({"甲乙\x1b"
               "a"}),
         "a", 2},
        {"home and end", keys({"甲乙", kHome, "丙", keycode::kEnd, "c"}), "丙乙c", 6},
        {"a lead byte without its second byte is dropped", keys({"\xBC\r"}), "", 1},
        {"a lead byte before a byte that cannot follow it is dropped, and that byte kept",
         keys({"\xBC", "\"1"}), "\"1", 3},
        {"a lead byte followed by no second byte joins nothing",
         keys({"a\xBC", kLeft,
               "\xBC\x1b"
               "b\xBC"}),
         "b", 2},
    };
    for (const auto& c : cases) {
        VirtualTerminal t;
        Console con(t);
        for (auto k : c.keys) t.press(k);
        t.type("\r");
        EXPECT_EQ(con.readLine(), c.result) << c.what;
        const Screen& beforeEnter = t.screensAtKeys().back();
        EXPECT_EQ(beforeEnter.row(1), c.result) << c.what;
        EXPECT_EQ(beforeEnter.cursor.column, c.cursorColumn) << c.what;
        EXPECT_EQ(t.cursor().row, 2) << c.what;
    }
}

// A control byte stays in the line, as typed, and takes one cell of the echo.
TEST(LineEditor, ControlBytesTakeOneCell) {
    VirtualTerminal t;
    Console con(t);
    // The literal is split because a hex escape takes in every hex digit behind it: "\x01c" would
    // be one escape and not two bytes.
    t.type(
        "a\tb\x01"
        "c\x7F");
    t.extended(kHome);
    // Home and three steps right put the cursor on the 0x01 at column 4, so the x replaces that
    // byte and the cursor ends at 5. The TAB counts as a single step and a single cell; it does
    // not jump to a tab stop.
    for (int i = 0; i < 3; ++i) t.extended(kRight);
    t.type("x\r");
    EXPECT_EQ(con.readLine().str(), "a\tbxc\x7F");
    const Screen& beforeEnter = t.screensAtKeys().back();
    EXPECT_EQ(beforeEnter.row(1), "a bxc?");
    EXPECT_EQ(beforeEnter.cursor.column, 5);
}

// A double-byte character is taken or refused whole at the line's limit of 254 bytes.
TEST(LineEditor, LimitNeverSplitsACharacter) {
    for (std::size_t before : {252u, 253u}) {
        VirtualTerminal t;
        Console con(t);
        t.type(std::string(before, 'x') + "甲y\r");
        // After 252 bytes 甲 fills the line to exactly 254 and the y is refused. After 253 it would
        // need 255, so it is refused whole, and the y takes the last byte.
        const std::string expected =
            before == 252 ? std::string(252, 'x') + "甲" : std::string(253, 'x') + "y";
        EXPECT_EQ(con.readLine().str(), expected) << before;
    }
    // Overwriting that would push the line past its limit is refused as well.
    VirtualTerminal t;
    Console con(t);
    // The line is full: 1 + 2 + 251 = 254 bytes. 甲 over the a has to keep 乙 and would add a byte,
    // so the key changes nothing.
    t.type("a乙" + std::string(251, 'x'));
    t.extended(kHome);
    t.type("甲\r");
    EXPECT_EQ(con.readLine().str(), "a乙" + std::string(251, 'x'));
}

// The cursor is given as column, then row: {3, 2} is column 3 of row 2. An empty string in rows
// demands that the row has been cleared.
struct WrapCase {
    const char* what;
    std::vector<KeyEvent> keys;  // Enter follows
    testing::Cp936 result;
    testing::Cp936Lines rows;  // from row 1, when Enter came
    CursorPosition cursor;
};

// On a window of 10 columns: a double-byte character never straddles the right edge, so the
// echo and the cursor follow the console's own wrapping.
TEST(LineEditor, EchoFollowsTheWrappingOfANarrowWindow) {
    // After "abcdefghi" only column 10 is free, so 甲 goes to row 2 and column 10 stays blank. Any
    // edit before or on 甲 can move that break. With y typed over it, the y fits in column 10, and
    // the blank it leaves and the k become row 2. 甲 typed on the j of "abcdefghijk" replaces both
    // j and k, but needs two cells and so moves to row 2.
    const std::vector<WrapCase> cases = {
        {"a character that does not fit starts the next row",
         keys({"abcdefghi甲"}),
         "abcdefghi甲",
         {"abcdefghi", "甲"},
         {3, 2}},
        {"backspace over it goes back to the last column",
         keys({"abcdefghi甲\b"}),
         "abcdefghi",
         {"abcdefghi", ""},
         {10, 1}},
        {"and a byte then fills that column",
         keys({"abcdefghi甲\bjk"}),
         "abcdefghijk",
         {"abcdefghij", "k"},
         {2, 2}},
        {"left steps over the wrapped character; typed before it, the cursor is on it again",
         keys({"abcdefghi甲k", kLeft, kLeft, kLeft, "x"}),
         "abcdefghx甲k",
         {"abcdefghx", "甲k"},
         {1, 2}},
        {"the cursor stands on a wrapped character",
         keys({"abcdefghi甲k", kLeft, kLeft}),
         "abcdefghi甲k",
         {"abcdefghi", "甲k"},
         {1, 2}},
        {"a byte over the wrapped character pulls the row together",
         keys({"abcdefghi甲k", kLeft, kLeft, "y"}),
         "abcdefghiy k",
         {"abcdefghiy", " k"},
         {1, 2}},
        {"a double-byte character over the last column wraps what follows",
         keys({"abcdefghijk", kHome, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight,
               kRight, "甲"}),
         "abcdefghi甲",
         {"abcdefghi", "甲"},
         {3, 2}},
        {"escape clears both rows", keys({"abcdefghi甲\x1b"}), "", {"", ""}, {1, 1}},
    };
    for (const auto& c : cases) {
        VirtualTerminal t(10);
        Console con(t);
        for (auto k : c.keys) t.press(k);
        t.type("\r");
        EXPECT_EQ(con.readLine(), c.result) << c.what;
        const Screen& beforeEnter = t.screensAtKeys().back();
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(beforeEnter.row(static_cast<int>(r) + 1), c.rows[r])
                << c.what << " row " << r + 1;
        }
        EXPECT_EQ(beforeEnter.cursor.column, c.cursor.column) << c.what;
        EXPECT_EQ(beforeEnter.cursor.row, c.cursor.row) << c.what;
    }
}

TEST(LineEditor, InputAfterAPromptWrapsFromWhereItStarts) {
    VirtualTerminal t(10);
    Console con(t);
    t.write("甲乙丙:");  // the prompt leaves the cursor at column 8
    // The input starts at column 8, so a and b fill columns 8 and 9 and 甲 wraps. Three steps left
    // put the cursor on 甲; the x over it fits in column 10, and its blank starts row 2, where the
    // cursor then stands.
    t.type("ab甲cd");
    t.extended(kLeft);
    t.extended(kLeft);
    t.extended(kLeft);
    t.type("x\r");
    EXPECT_EQ(con.readLine().str(), "abx cd");
    const Screen& beforeEnter = t.screensAtKeys().back();
    EXPECT_EQ(beforeEnter.row(1), "甲乙丙:abx");
    EXPECT_EQ(beforeEnter.row(2), " cd");
    EXPECT_EQ(beforeEnter.cursor.column, 1);
    EXPECT_EQ(beforeEnter.cursor.row, 2);
    EXPECT_EQ(t.cursor().row, 3);
}

// Whatever the keys, the line holds whole characters only and its echo reads as the line
// written afresh from the same place: random edits on windows of several widths, with the
// keys of a Windows console and then with those of a POSIX terminal's prompt.
TEST(LineEditor, EchoAlwaysShowsTheLineKept) {
    // The seed is fixed and the numbers are reduced with %, since the standard fixes what mt19937
    // yields but not what its distributions make of it. A failing round therefore comes back in
    // the next run.
    std::mt19937 random(14);
    const std::vector<std::string> typing = {"a", "Z", " ", "甲", "乙", "運"};
    const std::vector<std::uint8_t> moves = {keycode::kLeft, keycode::kRight, keycode::kHome,
                                             keycode::kEnd};
    const std::vector<std::string> promptKeys = {"\x01", "\x02", "\x05", "\x06",
                                                 "\x0b", "\x15", "\x17"};
    for (int round = 0; round < 800; ++round) {
        const bool withPromptKeys = round >= 400;
        // Odd and even widths, and a start at any column, bring double-byte characters to the
        // right edge in both positions, fitting exactly or one cell short.
        const int width = std::vector<int>{7, 10, 11, 80}[random() % 4];
        const int column = 1 + static_cast<int>(random() % static_cast<unsigned>(width));
        VirtualTerminal t(width);
        if (withPromptKeys) t.usePromptKeys();
        t.moveCursor(column, 2);
        const int keyCount = static_cast<int>(random() % 90);
        for (int k = 0; k < keyCount; ++k) {
            // Half of the picks type a character, three in ten move and one in ten is a backspace.
            // The last tenth is a prompt key, a rare Escape or nothing; Escape empties the line,
            // so if it came often few lines would grow long enough to wrap.
            const unsigned pick = random() % 10;
            if (pick < 5) {
                t.type(typing[random() % typing.size()]);
            } else if (pick < 8) {
                t.extended(moves[random() % moves.size()]);
            } else if (pick < 9) {
                t.type("\b");
            } else if (withPromptKeys && random() % 2 == 0) {
                t.type(promptKeys[random() % promptKeys.size()]);
            } else if (random() % 8 == 0) {
                t.type("\x1b");
            }
        }
        // At most 89 keys of at most two bytes were typed, 178 in all, so the limit of 254 plays
        // no part here.
        t.type("\r");
        Console con(t);
        const std::string line = con.readLine().str();
        // The step is the length of the character at i, so i always stands at the start of one. A
        // length of 1 on a lead byte means that its second byte is missing.
        for (std::size_t i = 0; i < line.size(); i += cp936::characterLength(line, i)) {
            ASSERT_FALSE(cp936::characterLength(line, i) == 1 &&
                         cp936::isLeadByte(static_cast<std::uint8_t>(line[i])))
                << "round " << round;
            if (withPromptKeys) {
                // No control byte is typed as text in these rounds, so one found in the line would
                // be a prompt key that was stored when it should have acted.
                ASSERT_GE(static_cast<std::uint8_t>(line[i]), 0x20) << "round " << round;
            }
        }
        // The reference screen gets the finished line in a single write from the same column.
        // Comparing whole screens also finds cells that an edit failed to clear.
        VirtualTerminal fresh(width);
        fresh.moveCursor(column, 2);
        fresh.write(line);
        ASSERT_EQ(t.screensAtKeys().back().text(), fresh.screen().text())
            << "round " << round << ", width " << width << ", from column " << column;
    }
}

// On a POSIX terminal the control keys of a shell's prompt move and erase by whole characters
// and type nothing; what follows an erased part closes up behind it.
TEST(LineEditor, PromptKeysOfAPosixTerminal) {
    // Ctrl-W first takes the blanks before the cursor, then everything back to the next blank or
    // TAB; slashes and backslashes belong to the word. From "C:\My Files\甲乙  " it leaves "C:\My ",
    // with the cursor at 7. In "one two" with the cursor on the t, it takes "one " and "two"
    // closes up to column 1.
    const std::vector<EditCase> cases = {
        {"Ctrl-A to the start", keys({"甲乙\x01丙"}), "丙乙", 3},
        {"Ctrl-E to the end", keys({"甲乙\x01\x05", "c"}), "甲乙c", 6},
        {"Ctrl-B a character back", keys({"甲乙\x02丙"}), "甲丙", 5},
        {"Ctrl-F a character on", keys({"甲乙\x01\x06丙"}), "甲丙", 5},
        {"Ctrl-B at the start and Ctrl-F at the end stay", keys({"a\x06\x01\x02", "b"}), "b", 2},
        {"Ctrl-U erases up to the cursor", keys({"ab甲cd", kLeft, kLeft, "\x15"}), "cd", 1},
        {"Ctrl-U at the end erases the line", keys({"甲乙\x15x"}), "x", 2},
        {"Ctrl-K erases from the cursor", keys({"ab甲cd", kLeft, kLeft, kLeft, "\x0b"}), "ab", 3},
        {"Ctrl-K at the end erases nothing", keys({"ab\x0b"}), "ab", 3},
        {"Ctrl-W erases the word before the cursor and the blanks after it",
         keys({"C:\\My Files\\甲乙  \x17"}), "C:\\My ", 7},
        {"Ctrl-W twice", keys({"a b/c  \x17\x17"}), "", 1},
        {"Ctrl-W in the middle keeps what follows", keys({"one two", kLeft, kLeft, kLeft, "\x17"}),
         "two", 1},
        {"a word of double-byte characters", keys({"x 甲乙\x17"}), "x ", 3},
        {"a TAB parts words as a blank does", keys({"a\tbc\x17", "d"}), "a\td", 4},
        {"nothing to erase", keys({"\x15\x0b\x17", "ab"}), "ab", 3},
        {"a lead byte waiting is dropped by a prompt key", keys({"a\xBC\x01", "b"}), "b", 2},
    };
    for (const auto& c : cases) {
        VirtualTerminal t;
        // Without this switch the same control bytes are ordinary input and stay in the line, as
        // the end of this test checks.
        t.usePromptKeys();
        Console con(t);
        for (auto k : c.keys) t.press(k);
        t.type("\r");
        EXPECT_EQ(con.readLine(), c.result) << c.what;
        const Screen& beforeEnter = t.screensAtKeys().back();
        std::string shown = c.result;  // a TAB shows as a blank
        std::replace(shown.begin(), shown.end(), '\t', ' ');
        // Rows are compared without the blanks at their end, so "x " is expected as "x". If
        // nothing but blanks is found, npos + 1 wraps to 0 and the whole string is erased, which
        // is right for an empty row.
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(beforeEnter.row(1), shown) << c.what;
        EXPECT_EQ(beforeEnter.cursor.column, c.cursorColumn) << c.what;
    }
    // A Windows console types them as bytes, as its own line input does.
    VirtualTerminal t;
    Console con(t);
    t.type("\x01\x02\x05\x06\x0b\x15\x17\r");
    EXPECT_EQ(con.readLine().str(), "\x01\x02\x05\x06\x0b\x15\x17");
}

// Pasted text types its first line; the rest of the paste is dropped and Enter is still the
// user's to press. Where one key is asked for, a paste is no key at all.
TEST(LineEditor, PasteGivesItsFirstLineAndNeverEnter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b.txt\n2\n1\n", "/a/b.txt"},
        {"甲乙\r\n0", "甲乙"},
        {"one line", "one line"},
        {"\n2", ""},
        {"a\bb\x1b"
         "c",
         "abc"},  // pasted control bytes edit nothing
    };
    for (const auto& [pasted, line] : cases) {
        VirtualTerminal t;
        Console con(t);
        t.paste(pasted);
        t.type("\r");
        EXPECT_EQ(con.readLine().str(), line) << pasted;
        // The dropped lines have to be consumed by this read. Left in the queue, the "2" and "1"
        // of the first case would answer whatever is asked next.
        EXPECT_EQ(t.keysLeft(), 0u) << pasted;
    }
    // Typing goes on after a paste, and a second paste is taken as well.
    VirtualTerminal t;
    Console con(t);
    t.type("x");
    // The zzz behind the line end is dropped, but the dropping stops with the paste: the typed w
    // and the second paste are taken again.
    t.paste("y\nzzz");
    t.type("w");
    t.paste("v");
    t.type("\r");
    EXPECT_EQ(con.readLine().str(), "xywv");
}

TEST_F(ConsoleTest, PasteIsNoKeyPress) {
    terminal.paste("1\r2");
    terminal.type("3");
    // These are the bytes of an arrow key's escape sequence; pasted, they must not count as that
    // key, so the next read goes on to F1.
    terminal.paste("\x1b[A");
    terminal.extended(keycode::kF1);
    EXPECT_EQ(console.readKey(), '3');
    EXPECT_EQ(console.readKey(), 0);
    EXPECT_EQ(console.readKey(), keycode::kF1);
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

// A character CP936 cannot hold, typed, dropped or pasted, stays in the line as a byte no key
// gives, shown as "?", so that the flow can tell the line names no path it can pass on; edited
// like any other character. At a menu it is a key that is no digit.
TEST(LineEditor, KeepsTheMarkOfACharacterCp936CannotHold) {
    const KeyEvent unheld = KeyEvent::unheldCharacter();
    const std::string mark(1, Console::kUnheld);
    const std::vector<LineCase> cases = {
        {"typed", {ch('a'), unheld, ch('b'), ch('\r')}, "a" + mark + "b", 4},
        {"pasted",
         {KeyEvent::pasted('x'), KeyEvent::unheldCharacter(true), KeyEvent::endOfPaste(), ch('\r')},
         "x" + mark,
         3},
        {"after the paste's line end, nothing",
         {KeyEvent::pasted('x'), KeyEvent::pasted('\n'), KeyEvent::unheldCharacter(true),
          KeyEvent::endOfPaste(), ch('\r')},
         "x",
         2},
        {"backspace takes it away", {ch('a'), unheld, ch(8), ch('\r')}, "a", 2},
        {"typed over", {ch('a'), unheld, ext(keycode::kLeft), ch('b'), ch('\r')}, "ab", 3},
    };
    for (const auto& c : cases) {
        VirtualTerminal t;
        Console con(t);
        for (auto k : c.keys) t.press(k);
        const Str line = con.readLine();
        EXPECT_EQ(line.str(), c.result) << c.what;
        // On the screen the mark looks like a typed question mark, so a caller has to ask
        // holdsUnheld to tell them apart.
        EXPECT_EQ(Console::holdsUnheld(line.view()), c.result.find(mark) != std::string::npos)
            << c.what;
        std::string shown = c.result;
        std::replace(shown.begin(), shown.end(), Console::kUnheld, '?');
        EXPECT_EQ(t.screen().row(1), shown) << c.what;
    }
    VirtualTerminal t;
    Console con(t);
    t.press(unheld);
    t.type("1");
    // One read is enough here: the key comes as "?" itself, without the 0 that announces an
    // extended key.
    EXPECT_EQ(con.readKey(), '?');
    EXPECT_EQ(con.readKey(), '1');
}

}  // namespace
}  // namespace tolvandrick
