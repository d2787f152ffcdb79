/*
 * Drives a ScreenWriter without a terminal: the tests feed it CP936 bytes, cursor moves,
 * attributes and clears, then compare what it would send with the exact escape sequences expected.
 * Two results are checked. takeOutput() hands over the bytes gathered since it was last called,
 * while asText(), redraw() and resize() work from the window the writer keeps, which taking the
 * output leaves as it was. Many cases hang on what the writer remembers between calls, such as the
 * colours last sent or a window already blank, so the order of the steps is part of what is
 * tested.
 */
#include "platform/posix/screen_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/charset.h"

namespace tolvandrick::posix {
namespace {

// The low four bits are the foreground and the high four the background. Blue is bit 0 and red bit
// 2 in an attribute but the other way round in ANSI, so those two bits swap, and the bright bit
// adds 60. For 0x1E, foreground 14 is bright plus 6, which swaps to 3 and gives 93; background 1
// swaps to 4 and gives 44.
TEST(ScreenWriterTest, AttributeColoursInAnsiOrder) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0x07, "\x1b[0;37;40m"},   // grey on black
        {0x0F, "\x1b[0;97;40m"},   // bright white on black
        {0x01, "\x1b[0;34;40m"},   // blue
        {0x04, "\x1b[0;31;40m"},   // red
        {0x1E, "\x1b[0;93;44m"},   // bright yellow on blue
        {0x40, "\x1b[0;30;41m"},   // on red
        {0xC4, "\x1b[0;31;101m"},  // red on bright red
    };
    for (const auto& [attribute, sgr] : cases) {
        EXPECT_EQ(sgrFor(static_cast<std::uint8_t>(attribute)), sgr) << attribute;
    }
}

// One script for a fresh writer, with everything it put out and where its cursor ended.
struct WriteCase {
    const char* what;
    std::function<void(ScreenWriter&)> steps;
    std::string output;  // for the terminal, UTF-8
    // Column first, then row, both counted from 1. The escape sequence has them the other way
    // round: moveCursor(49, 2) is sent as row 2, column 49.
    CursorPosition cursor;
};

// The writer is given CP936 and asks this function for the terminal's form of a character. Plain
// literals in these tests therefore stand for CP936 bytes, and the u8 ones for the expected
// output.
ScreenWriter utf8Writer() {
    return ScreenWriter([](std::string_view c) { return cp936ToUtf8(c); }, true);
}

TEST(ScreenWriterTest, OutputAndCursor) {
    const std::string bright = "\x1b[0;97;40m";
    // A writer whose attribute was never set sends no colours, so cases without setAttribute
    // expect bare text.
    const std::vector<WriteCase> cases = {
        {"text moves the cursor", [](ScreenWriter& w) { w.write("ab"); }, "ab", {3, 1}},
        {"CR and LF", [](ScreenWriter& w) { w.write("ab\r\nc"); }, "ab\r\nc", {2, 2}},
        {"CP936 is shown in the terminal's charset",
         [](ScreenWriter& w) { w.write("中a"); },
         u8"中a",
         {4, 1}},
        {"a lead byte waits for its trail, counted already",
         [](ScreenWriter& w) { w.write("\xd6"); },
         "",
         {2, 1}},
        {"lead and trail written apart",
         [](ScreenWriter& w) {
             // The lead byte alone puts out nothing but already moves the cursor to column 2; the
             // trail completes the character, which goes out whole and leaves the cursor at column
             // 3.
             w.write("\xd6");
             w.write("\xd0");
         },
         u8"中",
         {3, 1}},
        {"a lead byte without its trail shows as ?",
         [](ScreenWriter& w) { w.write("\xd6\r"); },
         "?\r",
         {1, 1}},
        {"a character the terminal cannot show keeps its two columns",
         [](ScreenWriter& w) { w.write("\xd7\xfa|"); },
         "??|",
         {4, 1}},
        {"a single byte above 127", [](ScreenWriter& w) { w.write("\x80\xff"); }, u8"€?", {3, 1}},
        {"control bytes are shown, not obeyed",
         [](ScreenWriter& w) { w.write("\x1b[2J\a\t"); },
         "?[2J? ",
         {7, 1}},
        {"the last column moves to the next row at once",
         [](ScreenWriter& w) { w.write(std::string(80, 'a')); },
         std::string(80, 'a') + "\r\n",
         {1, 2}},
        {"the bottom row scrolls",
         [](ScreenWriter& w) {
             // Row 22 is the window's last, so the two line feeds are sent for the terminal to
             // scroll and the cursor's row stays 22.
             w.moveCursor(1, 22);
             w.write("\n\n");
         },
         "\x1b[22;1H\n\n",
         {1, 22}},
        {"a character never straddles the right edge",
         [](ScreenWriter& w) {
             // One column is left and the character needs two: a blank fills column 80, and the
             // character takes columns 1 and 2 of row 4.
             w.moveCursor(80, 3);
             w.write("中");
         },
         "\x1b[3;80H \r\n" + std::string(u8"中"),
         {3, 4}},
        {"a narrower terminal wraps its rows earlier, characters whole",
         [](ScreenWriter& w) {
             // The 29 letters leave column 30 free, too little for the wide character, so a blank
             // fills it. On row 2 the character and 28 letters make exactly 30 columns, which
             // wraps at once and puts "c" on row 3.
             w.setColumns(30);
             w.write(std::string(29, 'a') + "中" + std::string(28, 'b') + "c");
             // Column 31 is outside the narrowed window, though within the usual 80, so this
             // neither moves the cursor nor sends anything.
             w.moveCursor(31, 1);
         },
         std::string(29, 'a') + " \r\n" + std::string(u8"中") + std::string(28, 'b') + "\r\nc",
         {2, 3}},
        {"a wider one keeps the window's 80 columns",
         [](ScreenWriter& w) {
             // The width is capped at 80, so the 81st letter starts row 2 even though the terminal
             // has room for it.
             w.setColumns(132);
             w.write(std::string(81, 'a'));
         },
         std::string(80, 'a') + "\r\na",
         {2, 2}},
        {"a character some terminals show narrow keeps the window's columns",
         [](ScreenWriter& w) { w.write("①a"); },
         u8"①\x1b[3Ga",
         {4, 1}},
        {"moving outside the window does nothing",
         [](ScreenWriter& w) {
             w.write("ab");
             // Each position is just one past an edge of the 80 by 22 window. The cursor must stay
             // after "ab", not be clamped to the edge.
             for (auto [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 23}}) w.moveCursor(c, r);
         },
         "ab",
         {3, 1}},
        {"moving inside it", [](ScreenWriter& w) { w.moveCursor(49, 2); }, "\x1b[2;49H", {49, 2}},
        {"clear in the current attribute",
         [](ScreenWriter& w) {
             w.write("ab");
             // Setting an attribute sends nothing by itself. The clear sends the colours ahead of
             // the erase, so that the erased cells can take the new background.
             w.setAttribute(0x0F);
             w.clear();
         },
         "ab" + bright + "\x1b[H\x1b[2J",
         {1, 1}},
        {"a clear right after a clear adds nothing",
         [](ScreenWriter& w) {
             w.setAttribute(0x0F);
             w.clear();
             w.clear();
         },
         bright + "\x1b[H\x1b[2J",
         {1, 1}},
        {"nor does one after the output of a clear went out",
         [](ScreenWriter& w) {
             w.setAttribute(0x0F);
             w.clear();
             // Taking the output empties it but does not make the writer forget that the window is
             // blank, so the second clear still has nothing to send.
             w.takeOutput();
             w.clear();
         },
         "",
         {1, 1}},
        {"a clear after anything written, a cursor moved or another program is sent",
         [](ScreenWriter& w) {
             w.setAttribute(0x0F);
             w.clear();
             w.write("a");
             w.clear();
             w.moveCursor(2, 2);
             w.clear();
             // The writer no longer relies on what the terminal shows: it homes the cursor and
             // forgets the colours it sent, which is why they come again before the last clear.
             w.resumeAfterOthers();
             w.clear();
         },
         bright + "\x1b[H\x1b[2Ja\x1b[H\x1b[2J\x1b[2;2H\x1b[H\x1b[2J\x1b[H" + bright +
             "\x1b[H\x1b[2J",
         {1, 1}},
        {"a clear in other colours is sent",
         [](ScreenWriter& w) {
             w.setAttribute(0x0F);
             w.clear();
             // The window is already blank, but in the old background, so the clear cannot be
             // skipped.
             w.setAttribute(0x1E);
             w.clear();
         },
         bright + "\x1b[H\x1b[2J" + sgrFor(0x1E) + "\x1b[H\x1b[2J",
         {1, 1}},
        {"colours are sent once, with the first output in them",
         [](ScreenWriter& w) {
             // Nothing is written in this attribute before the next one replaces it, so it never
             // reaches the output.
             w.setAttribute(0x1E);
             w.setAttribute(0x0F);
             w.write("a");
             w.setAttribute(0x0F);
             w.write("b");
         },
         bright + "ab",
         {3, 1}},
        {"after another program wrote, the colours are sent again",
         [](ScreenWriter& w) {
             w.setAttribute(0x0F);
             w.write("a");
             // The cursor goes home instead of back to column 2, so "b" lands in column 1 and the
             // cursor ends at column 2.
             w.resumeAfterOthers();
             w.write("b");
         },
         bright + "a\x1b[H" + bright + "b",
         {2, 1}},
    };
    for (const WriteCase& c : cases) {
        ScreenWriter writer = utf8Writer();
        c.steps(writer);
        EXPECT_EQ(writer.takeOutput(), c.output) << c.what;
        EXPECT_EQ(writer.cursor().column, c.cursor.column) << c.what;
        EXPECT_EQ(writer.cursor().row, c.cursor.row) << c.what;
    }
}

// What the window shows is kept, to be drawn afresh (after a stop, a resize) and written out as
// text when the program leaves its screen: the rows down to the last written one or the cursor,
// trailing blanks dropped.
TEST(ScreenWriterTest, TheWindowIsKeptToBeShownAgain) {
    const std::vector<std::pair<std::function<void(ScreenWriter&)>, std::string>> cases = {
        {[](ScreenWriter& w) { w.write("ab\r\n中x"); }, u8"ab\r\n中x\r\n"},
        {[](ScreenWriter& w) {
             w.write("abc\r\n中x");
             // The window is kept as cells, not as a log of writes: "Z" replaces the "b" in column
             // 2, and the rows below stay.
             w.moveCursor(2, 1);
             w.write("Z");
         },
         u8"aZc\r\n中x\r\n"},
        {[](ScreenWriter& w) { w.write("a\r\n\r\n\r\n"); }, "a\r\n\r\n\r\n"},
        {[](ScreenWriter& w) {
             w.write("old");
             w.clear();
             w.write("new ");
         },
         "new\r\n"},
        {[](ScreenWriter& w) {
             for (int i = 1; i <= 23; ++i) w.write(std::to_string(i) + "\r\n");
         },
         [] {
             std::string rows;
             for (int i = 3; i <= 23; ++i) rows += std::to_string(i) + "\r\n";
             return rows;
         }()},
        {[](ScreenWriter& w) { w.write("①\tx\x01"); }, u8"①\x1b[3G x?\r\n"},
    };
    for (const auto& [steps, text] : cases) {
        ScreenWriter w = utf8Writer();
        steps(w);
        EXPECT_EQ(w.asText(), text);
    }
}

TEST(ScreenWriterTest, ARedrawShowsTheWholeWindowInItsColoursWithTheCursorInPlace) {
    ScreenWriter w = utf8Writer();
    w.setAttribute(0x0F);
    w.clear();
    w.write("中");
    w.setAttribute(0x1E);
    w.write("y");
    w.moveCursor(49, 2);
    // Drops the original drawing, so that the next output is the redraw alone.
    w.takeOutput();
    w.redraw();
    const std::string out = w.takeOutput();
    const std::string white = sgrFor(0x0F);
    // The blank after "y" is white again because the clear filled the row in 0x0F; cells keep the
    // colours they were given, whatever the current attribute is.
    const std::string first = "\x1b[1;1H" + white + u8"中" + sgrFor(0x1E) + "y" + white + " ";
    EXPECT_EQ(out.substr(0, first.size()), first);
    EXPECT_NE(out.find("\x1b[2;1H" + std::string(80, ' ')), std::string::npos);
    EXPECT_NE(out.find("\x1b[22;1H"), std::string::npos);
    // Seven bytes are the length of this cursor move, which must come last: drawing the rows
    // leaves the terminal's cursor elsewhere.
    EXPECT_EQ(out.substr(out.size() - 7), "\x1b[2;49H");
    // The current attribute is 0x1E while the window's last cells are white. A bare "z" means the
    // redraw itself has set the current colours back.
    w.write("z");
    EXPECT_EQ(w.takeOutput(), "z") << "the colours the terminal has are known";
}

// A terminal shorter than the window: the window is as tall, so it scrolls where the terminal
// does, places no cursor below it, and is drawn and written out within it.
TEST(ScreenWriterTest, AShorterTerminalHasAsManyRows) {
    ScreenWriter w = utf8Writer();
    w.setRows(20);
    EXPECT_EQ(w.rows(), 20);
    for (int i = 1; i <= 21; ++i) w.write(std::to_string(i) + "\r\n");
    EXPECT_EQ(w.cursor().row, 20);
    std::string rows;
    for (int i = 3; i <= 21; ++i) rows += std::to_string(i) + "\r\n";
    EXPECT_EQ(w.asText(), rows) << "rows 1 and 2 scrolled off the top";
    w.moveCursor(5, 21);
    EXPECT_EQ(w.cursor().row, 20) << "row 21 is below the window";
    w.moveCursor(5, 20);
    EXPECT_EQ(w.cursor().column, 5);
    w.takeOutput();
    w.redraw();
    const std::string drawn = w.takeOutput();
    EXPECT_NE(drawn.find("\x1b[19;1H21 "), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\x1b[20;1H "), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("\x1b[21;1H"), std::string::npos);
    // The height is kept between 2 and 22 rows: 1 is raised to 2, and 60 is cut to 22.
    for (auto [terminalRows, windowRows] : {std::pair{1, 2}, {22, 22}, {60, 22}}) {
        w.setRows(terminalRows);
        EXPECT_EQ(w.rows(), windowRows) << terminalRows;
    }
}

// A screen is laid out at the terminal's size: resized, it is drawn again from the last clear as
// the program drew it, its text wrapped where the terminal now wraps and a cursor placed beyond
// the old edge in its place; a screen others wrote on since stays as it is.
TEST(ScreenWriterTest, AResizedScreenIsLaidOutAtItsNewSizeAsItWasDrawn) {
    // At 30 columns the 48 letters take two rows, 30 and 18; at 80 they fit on one and end at
    // column 48, just before the cursor position asked for below.
    const std::string wide(48, 'w');
    ScreenWriter w = utf8Writer();
    w.resize(30, 22);
    w.clear();
    w.setAttribute(0x0F);
    w.write("menu\r\n" + wide + "\r\n");
    w.moveCursor(49, 2);  // beyond the edge: nothing
    EXPECT_EQ(w.asText(), "menu\r\n" + wide.substr(0, 30) + "\r\n" + wide.substr(30) + "\r\n");
    // The steps since the clear are replayed at the new width. The move to column 49, ignored at
    // 30 columns, is now inside the window and takes effect.
    w.resize(80, 22);
    EXPECT_EQ(w.asText(), "menu\r\n" + wide + "\r\n");
    EXPECT_EQ(w.cursor().column, 49);
    EXPECT_EQ(w.cursor().row, 2);
    EXPECT_EQ(w.attribute(), 0x0F);
    w.takeOutput();
    w.redraw();
    EXPECT_NE(w.takeOutput().find("\x1b[2;1H" + sgrFor(0x0F) + wide), std::string::npos);
    w.resize(30, 10);
    EXPECT_EQ(w.asText(), "menu\r\n" + wide.substr(0, 30) + "\r\n" + wide.substr(30) + "\r\n");
    EXPECT_EQ(w.cursor().row, 4) << "the move beyond the edge does nothing again";

    w.resize(80, 22);
    // From here the steps since the clear no longer account for the screen, so a later resize must
    // not replay them. The cursor is home, so "x" replaces the "m" of "menu".
    w.resumeAfterOthers();
    w.write("x");
    w.resize(40, 22);
    // The kept rows are cut at the new width, not wrapped again: the last 8 of the 48 letters are
    // gone.
    EXPECT_EQ(w.asText(), "xenu\r\n" + wide.substr(0, 40) + "\r\n") << "others wrote: kept";
}

// Where the terminal keeps what a clear of its whole screen wipes (no alternate screen), the
// window is cleared without one: the first row, then from the second row down.
TEST(ScreenWriterTest, AClearThatLeavesNothingInTheTerminalsHistory) {
    ScreenWriter w = utf8Writer();
    w.write("old");
    w.clearKeepingNoHistory();
    w.clear();
    w.write("new");
    // The two calls put out a single clear: row 1 is erased by itself, then everything from row 2
    // down, and the cursor goes home. The whole-screen erase must not appear.
    EXPECT_EQ(w.takeOutput(), "old\x1b[H\x1b[2K\x1b[2H\x1b[J\x1b[Hnew");
    // The kept window is blanked as by an ordinary clear, so "old" is gone from the text too.
    EXPECT_EQ(w.asText(), "new\r\n");
}

}  // namespace
}  // namespace tolvandrick::posix
