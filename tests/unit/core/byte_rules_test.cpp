// The byte rules of UTF-8, CP936 and ASCII, each as one table.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/cp936.h"
#include "core/utf8.h"

namespace tolvandrick {
namespace {

// Each row is read two ways. The strict reading (sequenceAt, nextCodePoint) refuses malformed
// bytes with length 0 and no code point; the loose one (announcedLength, looseCodePoint) believes
// the lead byte and merges whatever bits follow. A character cut off by the end still reports its
// full length strictly, with truncated set, but is announced as one byte loosely.
TEST(ByteRules, Utf8StrictAndLoose) {
    struct Case {
        const char* label;
        std::string text;  // the character under test starts at byte 0
        std::size_t length;
        bool truncated;
        std::optional<char32_t> codePoint;  // strict; nothing when the bytes form no character
        std::size_t announced;
        char32_t loose;
    };
    // The loose values come from masking alone: E6 41 42 gives 0x6000 + (0x01 << 6) + 0x02 =
    // 0x6042, though 41 and 42 are no continuation bytes. F4 90 80 80 gives 0x100000 + 0x10000 =
    // 0x110000, one past the last code point, which the strict reading refuses.
    const std::vector<Case> cases = {
        {"ASCII", "A", 1, false, U'A', 1, U'A'},
        {"two bytes", "\xC3\xA9", 2, false, 0xE9, 2, 0xE9},
        {"three bytes", "\xE6\x96\x87", 3, false, 0x6587, 3, 0x6587},
        {"four bytes", "\xF0\x9F\x93\x81", 4, false, 0x1F4C1, 4, 0x1F4C1},
        {"overlong C0", "\xC0\x80", 0, false, std::nullopt, 2, 0x00},
        {"overlong C1", "\xC1\xBF", 0, false, std::nullopt, 2, 0x7F},
        {"overlong E0", "\xE0\x80\x80", 0, false, std::nullopt, 3, 0x00},
        {"overlong F0", "\xF0\x80\x80\x80", 0, false, std::nullopt, 4, 0x00},
        {"surrogate", "\xED\xA0\x80", 0, false, std::nullopt, 3, 0xD800},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, false, std::nullopt, 4, 0x110000},
        {"F5 starts nothing", "\xF5\x80\x80\x80", 0, false, std::nullopt, 4, 0x140000},
        {"stray continuation", "\x80", 0, false, std::nullopt, 1, 0x80},
        {"missing continuation", "\xE6\x41\x42", 0, false, std::nullopt, 3, 0x6042},
        {"cut off by the end", "\xE6\x96", 3, true, std::nullopt, 1, 0xE6},
        {"FF at the end", "\xFF", 0, false, std::nullopt, 1, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const utf8::Sequence s = utf8::sequenceAt(c.text, 0);
        EXPECT_EQ(s.length, c.length);
        EXPECT_EQ(s.truncated, c.truncated);
        std::size_t at = 0;
        EXPECT_EQ(utf8::nextCodePoint(c.text, at), c.codePoint);
        // Only a strict character can make the round trip: the position must stop right behind it,
        // and append must give back the same bytes.
        if (c.codePoint) {
            EXPECT_EQ(at, c.text.size());
            std::string written;
            utf8::append(written, *c.codePoint);
            EXPECT_EQ(written, c.text);
        }
        EXPECT_EQ(utf8::announcedLength(c.text, 0), c.announced);
        // The length passed in is the row's own, so a wrong announcedLength does not also upset
        // this check.
        EXPECT_EQ(utf8::looseCodePoint(c.text, 0, c.announced), c.loose);
    }
}

// The two readings part where a lead byte is followed by a byte that cannot be a trail, such as a
// quote, a blank, 7F or FF: the program counts the lead alone as 1, the interpreter takes both
// bytes as 2. With nothing behind the lead, both say 1.
TEST(ByteRules, Cp936CharactersAsTheProgramAndAsTheInterpreterReadThem) {
    struct Case {
        const char* label;
        std::string text;
        std::size_t program;      // characterLength at byte 0
        std::size_t interpreter;  // interpreterCharacterLength at byte 0
        bool endsInLoneLead;
        std::vector<std::size_t> realBackslashes;  // 1-based
    };
    const std::vector<Case> cases = {
        {"ASCII", "a\\b", 1, 1, false, {2}},
        {"trail byte 5C", "\xD5\x5C\\", 2, 2, false, {3}},
        {"lowest pair", "\x81\x40", 2, 2, false, {}},
        {"highest pair", "\xFE\xFE", 2, 2, false, {}},
        {"lead before a quote", "\xB8\x22", 1, 2, false, {}},
        {"lead before a blank", "\xB8 \\", 1, 2, false, {3}},
        {"lead before 7F", "\x81\x7F", 1, 2, false, {}},
        {"lead before FF", "\x81\xFF", 1, 2, false, {}},
        {"lead at the end", "ab\xB8", 1, 1, true, {}},
        {"lead alone, then a lead at the end", "\xB8\x22\xB8", 1, 2, true, {}},
        {"two leads make a pair", "\xB8\xB8", 2, 2, false, {}},
        {"80 is no lead", "\x80\\", 1, 1, false, {2}},
        {"FF is no lead", "\xFF\\", 1, 1, false, {2}},
        {"any length", std::string(299, 'a') + "\xD5\x5C\\", 1, 1, false, {302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cp936::characterLength(c.text, 0), c.program);
        EXPECT_EQ(cp936::interpreterCharacterLength(c.text, 0), c.interpreter);
        EXPECT_EQ(cp936::endsInLoneLead(c.text), c.endsInLoneLead);
        // The result has one element more than the text, so that an index is a 1-based position.
        // In D5 5C 5C the first 5C is a trail byte and position 2 stays false; only position 3 is
        // a real backslash.
        const std::vector<bool> real = cp936::realBackslashes(c.text);
        EXPECT_EQ(real.size(), c.text.size() + 1);
        std::vector<std::size_t> found;
        for (std::size_t p = 0; p < real.size(); ++p) {
            if (real[p]) found.push_back(p);
        }
        EXPECT_EQ(found, c.realBackslashes);
    }
}

TEST(ByteRules, AsciiLetterCaseOnlyForAToZ) {
    struct Case {
        std::string a, b;
        bool equalIgnoringCase;
    };
    // The bytes just outside A-Z and a-z guard the range ends: [ (5B) and { (7B) differ only by
    // 0x20, as letter pairs do, yet must stay unequal.
    const std::vector<Case> cases = {
        {"Path.Txt", "PATH.TXT", true},
        {"@[`{", "@[`{", true},
        {"@", "`", false},  // 40 and 60 differ by the case bit, and are no letters
        {"[", "{", false},
        {"ab", "a", false},
        {"\xC3\xA9", "\xC3\x89", false},  // é and É: not ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ascii::equalIgnoringCase(c.a, c.b), c.equalIgnoringCase) << c.a << " " << c.b;
    }
    // E1 and FA are a and z with the high bit set, so a conversion that looked at the low seven
    // bits would change them.
    EXPECT_EQ(ascii::upcased("az AZ @[`{ \xE1\xFA"), "AZ AZ @[`{ \xE1\xFA");
    EXPECT_EQ(ascii::lowercased("az AZ @[`{ \xC1\xDA"), "az az @[`{ \xC1\xDA");
    EXPECT_TRUE(ascii::isAscii("plain \x7F"));
    EXPECT_FALSE(ascii::isAscii("caf\xE9"));
}

}  // namespace
}  // namespace tolvandrick
