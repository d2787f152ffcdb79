/*
 * Feeds bytes to a KeyParser in timed chunks, as a terminal would send them, and compares the keys
 * that come out with the list each case expects. A case passes through parse(), which hands over
 * the chunks, may report silence with idle() and then drains next(); expectCases() gives each case
 * a parser of its own. show() turns both key lists to text, so only what it prints is compared.
 * The last part carries the keys on into the line editor, and then asks the parser how long it
 * would wait. Plain literals must compile to CP936 here, while u8 literals give the UTF-8 input.
 */
#include "platform/posix/key_parser.h"

#include <gtest/gtest.h>

#include <vector>

#include "exec/console.h"
#include "platform/posix/terminal_charset.h"
#include "support/virtual_terminal.h"

namespace tolvandrick::posix {
namespace {

// Bytes that arrive in one read, and the time of that read. Where the text is cut matters: 中 sent
// as E4 at 0 and B8 AD at 5 must still give one character.
struct Chunk {
    std::int64_t at;
    std::string bytes;
};

struct ParseCase {
    const char* what;
    std::vector<Chunk> chunks;
    std::vector<KeyEvent> keys;
    // At -1 idle() is not called, so a case without it shows what feed() alone brings out.
    std::int64_t quietUntil = -1;  // idle() at this time after the last chunk
};

KeyEvent ch(std::uint8_t c) {
    return KeyEvent::ofChar(c);
}
KeyEvent ext(std::uint8_t code) {
    return KeyEvent::ofExtended(code);
}

// Each byte of a CP936 text, as typed keys.
std::vector<KeyEvent> typed(std::string_view cp936) {
    // One key per byte: 中 is D6 D0 in CP936 and becomes the keys 214 and 208.
    std::vector<KeyEvent> keys;
    for (char c : cp936) keys.push_back(ch(static_cast<std::uint8_t>(c)));
    return keys;
}

// Each key pressed with Alt, as terminals send it.
std::string alt(std::string_view keys) {
    std::string bytes;
    // The std::string is needed: "\x1b" + c would add c to a pointer, not to the text. "qP" gives
    // ESC q ESC P.
    for (char c : keys) bytes += std::string("\x1b") + c;
    return bytes;
}

// For an ESC that proved to be the Esc key itself: 27 goes ahead of the keys that follow it.
std::vector<KeyEvent> escThen(const std::vector<KeyEvent>& rest) {
    std::vector<KeyEvent> keys = {ch(27)};
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

// Pasted text, its end included.
std::vector<KeyEvent> pasted(std::string_view cp936) {
    std::vector<KeyEvent> keys;
    for (char c : cp936) keys.push_back(KeyEvent::pasted(static_cast<std::uint8_t>(c)));
    // Added even when the text is empty, so pasted("") is one key and not none.
    keys.push_back(KeyEvent::endOfPaste());
    return keys;
}

// Takes the left list by value, so that temporaries can be chained, as in typed("x") + an unheld
// key + typed("y").
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The arrow ESC [ A shows as "0+72 " and the letter H as "72 ", so an extended code is never taken
// for a character with the same number. A field not printed here would go unchecked in every case.
std::string show(const std::vector<KeyEvent>& keys) {
    std::string s;
    for (KeyEvent k : keys) {
        if (k.paste == KeyEvent::Paste::kEnd) {
            s += "end-of-paste ";
            continue;
        }
        // Goes before the unheld test, so that a pasted character without a byte shows as
        // "pasted:unheld " and differs from a typed one.
        if (k.paste == KeyEvent::Paste::kText) s += "pasted:";
        if (k.unheld) {
            s += "unheld ";
            continue;
        }
        s += k.isExtended() ? "0+" + std::to_string(k.extended) : std::to_string(k.character);
        s += ' ';
    }
    return s;
}

// All chunks go in before the first key is taken, so the parser has to queue its keys across calls
// of feed().
std::vector<KeyEvent> parse(KeyParser& parser, const ParseCase& c) {
    for (const Chunk& chunk : c.chunks) parser.feed(chunk.bytes, chunk.at);
    if (c.quietUntil >= 0) parser.idle(c.quietUntil);
    std::vector<KeyEvent> keys;
    while (auto key = parser.next()) keys.push_back(*key);
    return keys;
}

void expectCases(const std::vector<ParseCase>& cases, const std::string& charset) {
    for (const ParseCase& c : cases) {
        // A new parser for each case, so a sequence or paste left open by one cannot swallow the
        // start of the next.
        KeyParser parser(decoderFor(charset));
        EXPECT_EQ(show(parse(parser, c)), show(c.keys)) << c.what;
    }
}

// The NUL case gives its length, 3, because a std::string made from the bare literal would stop
// after the a.
TEST(KeyParserTest, TypedBytesAndControlKeys) {
    expectCases(
        {
            {"plain text", {{0, "aZ1 "}}, typed("aZ1 ")},
            {"Enter as CR, and LF too", {{0, "\r\n"}}, {ch(13), ch(13)}},
            {"Backspace as DEL or BS", {{0, "\x7f\x08"}}, {ch(8), ch(8)}},
            {"Tab", {{0, "\t"}}, {ch(9)}},
            {"other control keys keep their byte", {{0, "\x01\x1a"}}, {ch(1), ch(26)}},
            {"NUL is no key", {{0, std::string("a\0b", 3)}}, typed("ab")},
        },
        "UTF-8");
}

// The numbers of the function keys have gaps, so no single offset maps them: 15 gives 63, 17 gives
// 64 and 23 gives 133. Keypad letters lie 0x40 above the character they type, p (0x70) being 0
// (0x30), but Enter and slash are expected as extended codes.
TEST(KeyParserTest, SequencesGiveExtendedCodes) {
    expectCases(
        {
            {"arrows", {{0, "\x1b[A\x1b[B\x1b[C\x1b[D"}}, {ext(72), ext(80), ext(77), ext(75)}},
            {"arrows in application mode", {{0, "\x1bOA\x1bOD"}}, {ext(72), ext(75)}},
            {"Home and End, every spelling",
             {{0, "\x1b[H\x1b[1~\x1b[7~\x1bOH\x1b[F\x1b[4~\x1b[8~\x1bOF"}},
             {ext(71), ext(71), ext(71), ext(71), ext(79), ext(79), ext(79), ext(79)}},
            {"Insert Delete PgUp PgDn",
             {{0, "\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}},
             {ext(82), ext(83), ext(73), ext(81)}},
            {"F1-F4 by SS3",
             {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS"}},
             {ext(59), ext(60), ext(61), ext(62)}},
            {"F1-F12 by number",
             {{0, "\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"}},
             {ext(59), ext(63), ext(64), ext(68), ext(133), ext(134)}},
            {"F1-F5 of the Linux console", {{0, "\x1b[[A\x1b[[E"}}, {ext(59), ext(63)}},
            {"modifiers are not looked at",
             {{0, "\x1b[1;5A\x1b[15;2~\x1b[1;2P\x1bO5S"}},
             {ext(72), ext(63), ext(59), ext(62)}},
            {"keypad Enter and slash", {{0, "\x1bOM\x1bOo"}}, {ext(28), ext(53)}},
            {"other keypad keys type", {{0, "\x1bOp\x1bOy\x1bOk\x1bOn"}}, typed("09+.")},
        },
        "UTF-8");
}

// The x after most dropped sequences shows where the parser stopped dropping: it must neither eat
// the x nor type a piece of the sequence. A final R counts as F3 with no parameter or with 1 as
// the first, so 1;2 passes while 12;40 and 5;1 go. Alt with 1 to 9 gives 120 to 128, and 0 comes
// after them at 129.
TEST(KeyParserTest, AltChordsAndUnknownSequences) {
    expectCases(
        {
            {"Alt with a letter, either case",
             {{0, alt("qPaLzM")}},
             {ext(16), ext(25), ext(30), ext(38), ext(44), ext(50)}},
            {"Alt with a digit", {{0, alt("190")}}, {ext(120), ext(128), ext(129)}},
            {"Alt with anything else is dropped", {{0, "\x1b;\x1b\r\x1b\x7fx"}}, typed("x")},
            {"unknown sequences go whole", {{0, "\x1b[99~\x1b[Z\x1b[1;5Y\x1bOzx"}}, typed("x")},
            // 4294967299 is 3, the Delete key, once it wraps around 32 bits.
            {"numbers too large for any key",
             {{0, "\x1b[4294967299~\x1b[0222222022222222~x"}},
             typed("x")},
            {"a terminal's answer goes whole", {{0, "\x1b[?1;2c\x1b[>0;95;0cx"}}, typed("x")},
            {"a cursor position report that came late is no F3",
             {{0, "\x1b[12;40R\x1b[5;1R\x1b[1;2R\x1b[R"}},
             {ext(61), ext(61)}},
            {"an intermediate byte makes it unknown", {{0, "\x1b[1 qx"}}, typed("x")},
            {"a byte no sequence holds drops it", {{0, "\x1b[1\rx"}}, typed("x")},
            {"ESC starts afresh inside a sequence", {{0, "\x1b[1\x1b[A"}}, {ext(72)}},
            {"Esc, then text", {{0, "\x1b" + std::string(u8"中")}}, escThen(typed("中"))},
        },
        "UTF-8");
}

// A broken character costs only its own bytes: in E4 B8 x the x is still typed, and in E4 E4 B8 AD
// the second E4 begins 中 anew.
TEST(KeyParserTest, Utf8TextArrivesAsCp936) {
    expectCases(
        {
            {"a Chinese character is two keys", {{0, u8"a中b"}}, typed("a中b")},
            {"a character split between reads", {{0, "\xe4"}, {5, "\xb8\xad"}}, typed("中")},
            // A character CP936 cannot hold is one key of its own, with no byte.
            {"a character CP936 cannot hold",
             {{0, u8"x😀y"}},
             typed("x") + std::vector{KeyEvent::unheldCharacter()} + typed("y")},
            {"Korean", {{0, u8"한"}}, {KeyEvent::unheldCharacter()}},
            {"bytes that are no UTF-8 are dropped", {{0, "\xff\x80x\xc0\xafy"}}, typed("xy")},
            {"a character that breaks off is dropped", {{0, "\xe4\xb8x"}}, typed("x")},
            {"a new lead byte restarts", {{0, "\xe4\xe4\xb8\xad"}}, typed("中")},
        },
        "UTF-8");
}

// A byte that cannot be a trail keeps its own meaning once the lead is dropped: after 81, ESC
// still opens the sequence that gives 72. The byte 40 can be a trail, so after 81 it is no @ key.
TEST(KeyParserTest, OtherTerminalCharsets) {
    expectCases(
        {
            {"GBK text", {{0, "\xd6\xd0x"}}, typed("中x")},
            {"a trail byte below 128 stays with its lead", {{0, "\x81\x40"}}, typed("\x81\x40")},
            {"a lead byte without trail is dropped", {{0, "\x81\x1b[A"}}, {ext(72)}},
            // DEL is no trail byte: it breaks the character off and is Backspace itself.
            {"Backspace after a lead byte is Backspace", {{0, "x\xd6\x7f"}}, {ch('x'), ch(8)}},
            {"BS after a lead byte is Backspace", {{0, "\xd6\x08y"}}, {ch(8), ch('y')}},
            {"bytes that form no character are dropped", {{0, "\xff\x81\xffx"}}, typed("x")},
            {"a pair CP936 does not assign",
             {{0, "\xa2\xab\xd6\xd0"}},
             std::vector{KeyEvent::unheldCharacter()} + typed("中")},
            {"a character split between reads", {{0, "\xd6"}, {5, "\xd0"}}, typed("中")},
        },
        "GBK");
    // A digit in second place announces four bytes here. In 81 30 x the 30 therefore goes with the
    // 81 and types no 0, while the x that broke the character off stays.
    expectCases(
        {
            {"a four-byte character CP936 lacks is one key",
             {{0, "\x81\x30\x81\x30x"}},
             std::vector{KeyEvent::unheldCharacter()} + typed("x")},
            {"a four-byte character broken off goes", {{0, "\x81\x30x\xd6\xd0"}}, typed("x中")},
            {"two-byte characters as in GBK", {{0, "\xd6\xd0\x81\x40"}}, typed("中\x81\x40")},
        },
        "GB18030");
}

// What runs out of time depends on what was held: a lone ESC becomes Esc, ESC O becomes Alt-O, and
// ESC [ 1 is dropped. feed() must check the clock too, since the cases with a late second chunk
// never call idle().
TEST(KeyParserTest, TimingOfEscape) {
    expectCases(
        {
            {"ESC and then nothing is Esc", {{0, "\x1b"}}, {ch(27)}, 60},
            {"not yet Esc before the time is up", {{0, "\x1b"}}, {}, 40},
            {"a sequence in one read", {{0, "\x1b[A"}}, {ext(72)}, 60},
            {"a sequence split between reads", {{0, "\x1b"}, {10, "[A"}}, {ext(72)}},
            {"a letter soon after ESC is Alt", {{0, "\x1b"}, {40, "x"}}, {ext(45)}},
            {"bytes that come late are typed", {{0, "\x1b"}, {70, "[A"}}, escThen(typed("[A"))},
            {"two ESCs are two Escs", {{0, "\x1b\x1b"}}, {ch(27), ch(27)}, 60},
            {"ESC O alone is Alt-O", {{0, "\x1bO"}}, {ext(24)}, 60},
            {"a sequence that stalls is dropped", {{0, "\x1b[1"}, {100, "x"}}, typed("x")},
        },
        "UTF-8");
}

// CR and LF each become a 13, so one CR LF pair in the paste gives two. An ESC that opens no end
// mark is lost and the bytes after it stay text, and a second ESC may still open the real mark.
// The silence ends a paste at exactly kPasteSilenceMs, not one earlier.
TEST(KeyParserTest, BracketedPaste) {
    const std::string start = "\x1b[200~";
    const std::string end = "\x1b[201~";
    expectCases(
        {
            {"text, line ends as CR, then the end",
             {{0, start + "ab\r\nc" + end + "x"}},
             pasted("ab\r\rc") + typed("x")},
            {"UTF-8 text arrives as CP936", {{0, start + u8"中a" + end}}, pasted("中a")},
            {"a character CP936 cannot hold, pasted",
             {{0, start + u8"a한" + end}},
             std::vector{KeyEvent::pasted('a'), KeyEvent::unheldCharacter(true),
                         KeyEvent::endOfPaste()}},
            {"marks split between reads",
             {{0, "\x1b[20"}, {1, "0~a\x1b[2"}, {2, "01~b"}},
             pasted("a") + typed("b")},
            {"control bytes are no text; Tab is",
             {{0, start + "a\x7f\x08\x01\tb" + end}},
             pasted("a\tb")},
            {"an end mark that breaks off is text but for its ESC",
             {{0, start + "\x1b[20x\x1b[A\x1b\x1b[201~"}},
             pasted("[20x[A")},
            {"a start mark inside a paste is text",
             {{0, start + start + "a" + end}},
             pasted("[200~a")},
            {"Esc just before a paste", {{0, "\x1b" + start + "a" + end}}, escThen(pasted("a"))},
            {"a paste that never ends ends after its silence",
             {{0, start + "ab"}},
             pasted("ab"),
             KeyParser::kPasteSilenceMs},
            {"not before",
             {{0, start + "ab"}},
             {KeyEvent::pasted('a'), KeyEvent::pasted('b')},
             KeyParser::kPasteSilenceMs - 1},
            {"keys after that silence are typed, a late end mark goes",
             {{0, start + "a"}, {KeyParser::kPasteSilenceMs + 5, end + "b"}},
             pasted("a") + typed("b")},
            {"an empty paste", {{0, start + end}}, pasted("")},
        },
        "UTF-8");
    expectCases({{"GBK text in a paste", {{0, start + "\xd6\xd0" + end}}, pasted("中")}}, "GBK");
}

// What the terminal sends, through the parser, to the line editor: the line it gives on Enter.
std::string lineFrom(const std::string& charset, const std::string& bytes) {
    KeyParser parser(decoderFor(charset));
    // The added CR is the Enter on which readLine() returns. Everything arrives at time 0 with no
    // idle(), so an ESC at the end of bytes would join with this CR.
    parser.feed(bytes + "\r", 0);
    testing::VirtualTerminal terminal;
    while (auto key = parser.next()) terminal.press(*key);
    Console console(terminal);
    return console.readLine().str();
}

TEST(KeyParserTest, KeysReachTheLineEditorInWholeCharacters) {
    const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", erase = "\x7f";
    // 253 bytes leave room for one more: 甲 would make 255 and is refused whole, then y still fits
    // as the 254th.
    const std::string limit(253, 'x');
    // The bytes are in the terminal's charset, the line expected from the editor in CP936.
    struct Case {
        std::string charset, bytes, line;
    };
    // Typing replaces what is under the cursor. An x over 甲 leaves a space for its other byte, and
    // 甲 over "abc" covers a and b. Over "a乙c" it replaces only the a, as 乙 is not cut in half, and
    // the line grows from 4 bytes to 5. A paste with several lines gives the first one, since its
    // first CR acts as Enter.
    const Case cases[] = {
        {"UTF-8", u8"a甲乙" + erase, "a甲"},
        {"UTF-8", u8"甲乙丙" + erase + erase + "A", "甲A"},
        {"UTF-8", "ab" + erase, "a"},
        {"UTF-8", u8"甲乙" + left + u8"丙", "甲丙"},
        {"UTF-8", u8"甲乙" + home + right + u8"丙", "甲丙"},
        {"UTF-8", u8"甲乙" + home + "x", "x 乙"},
        {"UTF-8", "abc" + home + u8"甲", "甲c"},
        {"UTF-8", u8"a乙c" + home + u8"甲", "甲乙c"},
        {"UTF-8", limit + u8"甲y", limit + "y"},
        {"UTF-8", "\x1b[200~" + std::string(u8"甲乙\r\n2\r\n1") + "\x1b[201~", "甲乙"},
        {"GBK", "\xd6\xd0\xce\xc4" + erase, "中"},
        {"GBK", "\xd6\xd0" + left + "\xce\xc4", "文"},
        {"GBK", limit + "\xd6\xd0y", limit + "y"},
        {"GBK", "ab\xd6" + erase, "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(lineFrom(c.charset, c.bytes), c.line) << c.bytes;
}

TEST(KeyParserTest, WaitLimitOnlyWhileSomethingWaits) {
    KeyParser parser(decoderFor("UTF-8"));
    EXPECT_FALSE(parser.waitLimit(0));
    parser.feed("\x1b", 100);
    // The ESC came at 100 and may wait 50: at 120, 20 have passed and 30 remain.
    EXPECT_EQ(parser.waitLimit(120), 30);
    // Past the deadline the limit stays at 0 and does not go negative.
    EXPECT_EQ(parser.waitLimit(200), 0);
    // Settles the overdue ESC. The key it makes is not fetched here, and a key that is ready calls
    // for no wait.
    parser.idle(200);
    EXPECT_FALSE(parser.waitLimit(200));
    parser.feed("\x1b[200~a", 300);
    // Counted from the last bytes of the paste, at 300, of which 100 have passed.
    EXPECT_EQ(parser.waitLimit(400), KeyParser::kPasteSilenceMs - 100);
    // The end mark closes the paste, so there is no silence left to wait for.
    parser.feed("\x1b[201~", 500);
    EXPECT_FALSE(parser.waitLimit(500));
}

}  // namespace
}  // namespace tolvandrick::posix
