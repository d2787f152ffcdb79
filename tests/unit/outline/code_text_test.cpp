// Telling a UTF-8 or UTF-16 code file from a CP936 one, and reading UTF-16 lines.

#include "outline/code_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline/code_lines.h"
#include "support/readable.h"
#include "support/temporary_folder.h"

namespace tolvandrick {
namespace {

// u8 literals stay UTF-8; plain ones are compiled to CP936.
std::string utf8(const char* text) {
    return text;
}
// The prefix is pasted onto the argument, so it must be a string literal and not a variable. The
// cast is for C++20, where u8 literals are made of char8_t and no longer convert to const char*.
#define U8(text) utf8(reinterpret_cast<const char*>(u8##text))

TEST(CodeText, DecidesUtf8ByTheMarkOrByValidLinesWithThreeByteCharacters) {
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        bool utf8;
    };
    // 254 letters and one lead byte make 255 bytes, the line limit, so the missing two bytes are
    // put down to the cut. The four-byte line ending in E6 96 in the table gets no such allowance
    // and speaks against UTF-8.
    const std::string cut = std::string(254, 'a') + "\xE6";  // a line cut inside a character
    // Valid UTF-8 alone does not decide it: 目录 in CP936 is C4 BF C2 BC, which also reads as two
    // two-byte UTF-8 characters. Without a mark, some line must therefore hold a longer character;
    // the four-byte emoji counts as well as the three-byte ones.
    const Case cases[] = {
        {"ASCII only", {"Root", "\tA", ""}, false},
        {"UTF-8 Chinese", {U8("根目录"), U8("\t子目录")}, true},
        {"UTF-8 after ASCII lines", {"Root", "", U8("\t幸運")}, true},
        {"byte-order mark, ASCII", {"\xEF\xBB\xBFRoot", "\tA"}, true},
        {"byte-order mark only", {"\xEF\xBB\xBF"}, true},
        {"a mark on a later line is a name",
         {"Root",
          "\xEF\xBB\xBF"
          "A"},
         true},
        {"CP936 Chinese", {"根目录", "\t子目录"}, false},
        {"CP936 with a 5C byte", {"幸運", "\t誠"}, false},
        {"one CP936 line among UTF-8", {U8("根目录"), "\t子目录"}, false},
        {"Latin-1", {"caf\xE9"}, false},
        // Short CP936 names that happen to be valid two-byte UTF-8 keep their CP936 reading.
        {"CP936 that is two-byte UTF-8", {"目录", "\t目录_1"}, false},
        {"UTF-8 with two-byte characters only", {U8("café")}, false},
        {"UTF-8 two-byte and Chinese", {U8("café"), U8("\t子")}, true},
        {"overlong", {"\xC0\x80"}, false},
        {"surrogate", {"\xED\xA0\x80"}, false},
        {"past U+10FFFF", {"\xF4\x90\x80\x80"}, false},
        {"emoji", {"\xF0\x9F\x93\x81"}, true},
        {"short line ending inside a character", {"ab\xE6\x96"}, false},
        {"cut at the line limit inside a character", {cut, U8("子")}, true},
        {"empty file", {""}, false},
    };
    for (const auto& c : cases) {
        codetext::EncodingVote vote;
        for (const auto& line : c.lines) vote.line(line);
        EXPECT_EQ(vote.utf8(), c.utf8) << c.label;
    }
}

TEST(CodeText, SettlesAsSoonAsNothingCanChangeTheVerdict) {
    codetext::EncodingVote marked;
    marked.line(
        "\xEF\xBB\xBF"
        "Root");
    EXPECT_TRUE(marked.settled());
    codetext::EncodingVote cp936;
    // A valid line leaves the vote open, because a later line may still be invalid. The CP936 根 is
    // B8 F9, and no UTF-8 character starts with B8, so that line settles the matter and the valid
    // one after it cannot turn it back.
    cp936.line(U8("根"));
    EXPECT_FALSE(cp936.settled());
    cp936.line("根");
    EXPECT_TRUE(cp936.settled());
    cp936.line(U8("根"));
    EXPECT_FALSE(cp936.utf8());
}

TEST(CodeText, LineTextLosesTheMarkAndACutCharacter) {
    const std::string a254(254, 'a');
    struct Case {
        std::string line;
        bool first;
        std::string text;
    };
    // The limit is measured with the mark still on the line: 3 + 251 + 1 bytes make 255, so the
    // lone E6 goes along with the mark. A whole character ending exactly at byte 255 stays, and a
    // mark on a line that is not the first is kept as text.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "Root",
         true, "Root"},
        {"\xEF\xBB\xBF"
         "Root",
         false,
         "\xEF\xBB\xBF"
         "Root"},
        {a254 + "\xE6", false, a254},
        {std::string(253, 'a') + "\xE6\x96", false, std::string(253, 'a')},
        {std::string(252, 'a') + "\xE6\x96\xB0", false, std::string(252, 'a') + "\xE6\x96\xB0"},
        {"\xEF\xBB\xBF" + std::string(251, 'a') + "\xE6", true, std::string(251, 'a')},
        {"ab\xE6", false, "ab\xE6"},  // not cut: left for the conversion to refuse
    };
    for (const auto& c : cases) EXPECT_EQ(codetext::utf8LineText(c.line, c.first), c.text);
}

// UTF-16 code units in the byte order asked for, without a byte-order mark.
std::string units(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t u : text) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        // The braces build a string of exactly two bytes, zero bytes included. For 根, U+6839, that
        // is 68 39 in big-endian and 39 68 in little-endian order; surrogates go through one unit
        // at a time.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct ReadLine {
    std::string text;  // CP936
    // The default lets a table row give the text alone when no fault is expected.
    codetext::LineFault fault = codetext::LineFault::kNone;
    friend bool operator==(const ReadLine& a, const ReadLine& b) {
        return a.text == b.text && a.fault == b.fault;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadLine. Without it a failure would show the raw bytes of the object.
void PrintTo(const ReadLine& line, std::ostream* os) {
    *os << testing::asLiteral(line.text) << " fault " << static_cast<int>(line.fault);
}

// Every line the reader gives for these bytes, as the builder reads them: until atEnd.
std::vector<ReadLine> utf16Lines(const std::string& bytes, bool bigEndian) {
    std::size_t at = 0;
    codetext::Utf16Lines lines(bigEndian, [&] {
        // The end is -1, so the byte goes through unsigned char first: where char is signed, a
        // plain FF would become -1 and end the file early.
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
    });
    std::vector<ReadLine> out;
    // Reading before asking for the end gives one empty line for empty input, as the table
    // expects. The bound of ten keeps a reader that does not reach its end from looping for good.
    do {
        codetext::CodeLine line = lines.read();
        out.push_back({line.text.str(), line.fault});
    } while (!lines.atEnd() && out.size() < 10);
    return out;
}

TEST(Utf16Lines, ReadsEitherByteOrderIntoCp936LinesAndRefusesWhatIsNotText) {
    using codetext::LineFault;
    struct Case {
        const char* label;
        std::u16string text;
        std::string tail;  // bytes after the code units
        std::vector<ReadLine> lines;
    };
    // One byte for the a and two for each of 127 characters come to 255, so three of the 130 and
    // the emoji lie past the limit. CP936 cannot hold the emoji, yet no fault is expected for it
    // there.
    const std::u16string longLine = u"a" + std::u16string(130, u'根') + u"\U0001F4C1\r\nb";
    std::string cut = "a";
    for (int i = 0; i < 127; ++i) cut += "根";
    // Line ends and Ctrl-Z have to be recognised as whole code units: 业 is U+4E1A and contains the
    // byte 1A, and a single 0A left at the end is half a unit, not a line feed. Such a leftover
    // byte marks the last line, even an empty one, as faulty.
    const Case cases[] = {
        {"CR LF, CR and LF", u"根\r\n\t子\r\tx\n", "", {{"根"}, {"\t子"}, {"\tx"}}},
        {"no line end at the end", u"根\r\n\t子", "", {{"根"}, {"\t子"}}},
        {"LF then CR is an empty line between", u"a\n\rb", "", {{"a"}, {""}, {"b"}}},
        {"empty", u"", "", {{""}}},
        {"Ctrl-Z ends the file, its line still read", u"根\x1A\r\nnext", "", {{"根"}}},
        {"a Ctrl-Z byte inside a character is no Ctrl-Z", u"业\r\nb", "", {{"业"}, {"b"}}},
        {"U+0000 is a NUL byte", std::u16string(u"a\0b", 3), "", {{std::string("a\0b", 3)}}},
        {"a surrogate pair CP936 cannot hold",
         u"根\r\n\U0001F4C1x\r\nok",
         "",
         {{"根"}, {"x", LineFault::kUnconvertible}, {"ok"}}},
        {"a lone high surrogate",
         u"a\xD800"
         u"b\r\nok",
         "",
         {{"ab", LineFault::kNotUtf16}, {"ok"}}},
        {"a lone low surrogate", u"a\xDC00\r\nok", "", {{"a", LineFault::kNotUtf16}, {"ok"}}},
        {"a high surrogate at the end", u"a\xD800", "", {{"a", LineFault::kNotUtf16}}},
        {"an odd byte count", u"根\r\n子", "\x0A", {{"根"}, {"子", LineFault::kNotUtf16}}},
        {"an odd byte after the last line end",
         u"根\r\n",
         "x",
         {{"根"}, {"", LineFault::kNotUtf16}}},
        // 127 characters fill 255 bytes; what follows is passed over unread.
        {"cut at 255 bytes of CP936, whole characters", longLine, "", {{cut}, {"b"}}},
    };
    for (bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (bigEndian ? ", big-endian" : ", little-endian"));
            EXPECT_EQ(utf16Lines(units(c.text, bigEndian) + c.tail, bigEndian), c.lines);
        }
    }
}

class Survey : public testing::InTemporaryFolder {
  protected:
    // The return type needs its namespace, because inside the fixture the bare name Survey means
    // the fixture itself.
    codetext::Survey of(const std::string& bytes) {
        testing::writeBytes("code.txt", bytes);
        TextFile file;
        return codetext::surveyCodeFile(file, "code.txt");
    }
};

TEST_F(Survey, TellsTheEncodingAndCountsTheFoldersToMake) {
    using codetext::Encoding;
    struct Case {
        const char* label;
        std::string bytes;
        Encoding encoding;
        std::int64_t outlineLines;
    };
    // Empty lines make no folder and are not counted, and a first line holding just the mark is
    // empty once the mark is gone. In the CP936 row, 根 and 子 count and the two empty lines do not,
    // which gives 2.
    const Case cases[] = {
        {"CP936 with empty lines", "根\r\n\r\n\t子\r\n\r\n", Encoding::kCp936, 2},
        {"UTF-8, the verdict on the last line", "a\r\nb\r\n" + U8("根"), Encoding::kUtf8, 3},
        {"UTF-8, the mark alone on the first line", "\xEF\xBB\xBF\r\nRoot\r\n", Encoding::kUtf8, 1},
        {"UTF-16 LE", "\xFF\xFE" + units(u"根\r\n\r\n\t子\r\n", false), Encoding::kUtf16Le, 2},
        {"UTF-16 BE", "\xFE\xFF" + units(u"根\r\n\t子", true), Encoding::kUtf16Be, 2},
        {"UTF-16 mark alone", "\xFF\xFE", Encoding::kUtf16Le, 0},
        {"Ctrl-Z ends the count", "a\r\n\x1A\r\nb\r\n", Encoding::kCp936, 1},
        {"empty", "", Encoding::kCp936, 0},
    };
    for (const auto& c : cases) {
        codetext::Survey survey = of(c.bytes);
        EXPECT_EQ(survey.encoding, c.encoding) << c.label;
        EXPECT_EQ(survey.outlineLines, c.outlineLines) << c.label;
    }
}

}  // namespace
}  // namespace tolvandrick
