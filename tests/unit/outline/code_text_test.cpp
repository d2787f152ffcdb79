// Telling a UTF-8 or UTF-16 code file from a CP936 one, and reading UTF-16 lines.

#include "outline/code_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"
#include "outline/code_lines.h"
#include "platform/charset.h"
#include "support/readable.h"
#include "support/temporary_folder.h"

namespace tolvandrick {
namespace {

// u8 literals stay UTF-8; plain ones are compiled to CP936.
std::string utf8(const char* text) {
    return text;
}
// The u8 prefix is pasted onto the argument, so it must be a string literal and not a variable.
// The cast is needed where u8 literals are char8_t arrays, as in C++20, since utf8() takes plain
// char.
#define U8(text) utf8(reinterpret_cast<const char*>(u8##text))

TEST(CodeText, DecidesUtf8ByTheMarkOrByValidLinesWithThreeByteCharacters) {
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        bool utf8;
    };
    // With 254 letters and one lead byte this line is exactly 255 bytes. Only at that length is an
    // unfinished last character forgiven: "ab\xE6\x96" below ends inside a character too, but as a
    // short line it counts against UTF-8.
    const std::string cut = std::string(254, 'a') + "\xE6";  // a line cut inside a character
    // Valid UTF-8 alone is not enough without a mark; some character of three or more bytes must
    // turn up. CP936 "目录" is C4 BF C2 BC, which also reads as two valid two-byte characters, so a
    // looser rule would take such names for UTF-8. One invalid line outweighs any number of valid
    // ones.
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
    // The vote carries state from line to line and treats the first line specially, because a mark
    // counts as one only there. So a case gets a fresh vote and its lines in file order.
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
    // Valid Chinese makes UTF-8 likely but not certain, as a later line can still refute it.
    // Settling here would miss a CP936 line further down.
    cp936.line(U8("根"));
    EXPECT_FALSE(cp936.settled());
    // CP936 "根" starts with B8, a byte that cannot begin a UTF-8 character, so the verdict is
    // final. The UTF-8 line fed afterwards must not bring it back.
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
        bool cut;
        std::string text;
    };
    // The cut cases are all 255 bytes long, for example 3 of mark, 251 letters and 1 lead byte.
    // Cutting drops only an unfinished character: 252 letters and a complete three-byte one come
    // back whole. The mark goes only when the line is the first; elsewhere its bytes are text.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "Root",
         true, false, "Root"},
        {"\xEF\xBB\xBF"
         "Root",
         false, false,
         "\xEF\xBB\xBF"
         "Root"},
        {a254 + "\xE6", false, true, a254},
        {std::string(253, 'a') + "\xE6\x96", false, true, std::string(253, 'a')},
        {std::string(252, 'a') + "\xE6\x96\xB0", false, true,
         std::string(252, 'a') + "\xE6\x96\xB0"},
        {"\xEF\xBB\xBF" + std::string(251, 'a') + "\xE6", true, true, std::string(251, 'a')},
        // Not cut: an incomplete character is left for the conversion to refuse.
        {"ab\xE6", false, false, "ab\xE6"},
        {a254 + "\xE6", false, false, a254 + "\xE6"},
    };
    for (const auto& c : cases) EXPECT_EQ(codetext::utf8LineText(c.line, c.first, c.cut), c.text);
}

// UTF-16 code units in the byte order asked for, without a byte-order mark.
std::string units(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t u : text) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        // The braces build a string of exactly two chars, so zero bytes survive: "a" in
        // little-endian order is 61 00. Going through a C string would lose the zero.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A comparable copy of what a read gives. The defaults let a case name the text alone when it
// expects no fault and no overlong line.
struct ReadLine {
    std::string text;  // CP936
    codetext::LineFault fault = codetext::LineFault::kNone;
    bool tooLong = false;
    friend bool operator==(const ReadLine& a, const ReadLine& b) {
        return a.text == b.text && a.fault == b.fault && a.tooLong == b.tooLong;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadLine. It makes a failed comparison show text, fault number and overlong flag.
void PrintTo(const ReadLine& line, std::ostream* os) {
    *os << testing::asLiteral(line.text) << " fault " << static_cast<int>(line.fault)
        << (line.tooLong ? " too long" : "");
}

// Every line the reader gives for these bytes, as the builder reads them: until atEnd.
std::vector<ReadLine> utf16Lines(const std::string& bytes, bool bigEndian) {
    std::size_t at = 0;
    // The reader takes one byte per call and -1 at the end. Without the cast to unsigned char, a
    // byte FF would become -1 where char is signed, and would pass for the end of the input.
    codetext::Utf16Lines lines(bigEndian, [&] {
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
    });
    std::vector<ReadLine> out;
    // Reading comes before the test for the end, so empty input still gives one empty line, as the
    // "empty" case expects. The cap of ten lines turns a reader that never reaches its end into a
    // failed comparison instead of a hang.
    do {
        codetext::CodeLine line = lines.read();
        out.push_back({line.text.str(), line.fault, line.tooLong});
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
    // In CP936 the "a" takes 1 byte and a "根" 2, so 127 of the 130 fit: 1 + 254 = 255. The emoji,
    // which CP936 lacks, lies past that point and must raise no fault.
    const std::u16string longLine = u"a" + std::u16string(130, u'根') + u"\U0001F4C1\r\nb";
    std::string cut = "a";
    for (int i = 0; i < 127; ++i) cut += "根";
    // Faults belong to one line: the bad unit is left out, the rest of the line is kept and the
    // next line reads normally. "业" is U+4E1A, so one of its bytes is 1A; Ctrl-Z has to be
    // recognised as a whole code unit. The literal with D800 is split before "b" because the hex
    // escape would otherwise swallow that letter.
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
        // 127 characters fill 255 bytes; the line is too long, what follows is passed over
        // unread.
        {"too long past 255 bytes of CP936", longLine, "", {{cut, LineFault::kNone, true}, {"b"}}},
    };
    for (bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (bigEndian ? ", big-endian" : ", little-endian"));
            // The tail is appended as raw bytes after the conversion, which is how a case gets an
            // odd byte count in either byte order.
            EXPECT_EQ(utf16Lines(units(c.text, bigEndian) + c.tail, bigEndian), c.lines);
        }
    }
}

// UTF-8 text as UTF-16 code units.
std::u16string utf16Of(const std::string& utf8Text) {
    std::u16string out;
    // The loop has no step of its own; nextCodePoint moves i past the character it decodes.
    for (std::size_t i = 0; i < utf8Text.size();) {
        char32_t c = utf8::nextCodePoint(utf8Text, i).value();
        // Characters above U+FFFF need a surrogate pair. For U+1F4C1 the remainder is F4C1: its
        // upper bits give 3D and its lower ten bits C1, hence D83D DCC1.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The 255-byte limit of a line counts CP936 bytes in every encoding: the same line reads alike
// whether the file is CP936, UTF-8 (with or without its mark) or UTF-16 of either byte order.
class CodeLinesAtTheLimit : public testing::InTemporaryFolder {
  protected:
    std::vector<ReadLine> read(const std::string& bytes) {
        testing::writeBytes("code.txt", bytes);
        TextFile file;
        // The encoding comes from the survey and not from the test, so a wrong verdict shows up as
        // wrong lines. The survey makes its own pass over the file; the file is then opened again
        // to read from the start.
        const codetext::Survey survey = codetext::surveyCodeFile(file, "code.txt");
        file.openForReading("code.txt");
        codetext::CodeLines lines(file, survey.encoding);
        std::vector<ReadLine> out;
        do {
            codetext::CodeLine line = lines.read();
            out.push_back({line.text.str(), line.fault, line.tooLong});
        } while (!lines.atEnd());
        file.close();
        return out;
    }
};

TEST_F(CodeLinesAtTheLimit, ALineIsTooLongPast255BytesOfCp936AndNeverCut) {
    using codetext::LineFault;
    struct Case {
        const char* label;
        std::string line;  // UTF-8
        std::string text;  // CP936, as read
        bool tooLong;
        LineFault fault = LineFault::kNone;
    };
    const std::string gen = U8("根");
    const std::string gen127 = repeated("根", 127);  // 254 bytes of CP936, 381 of UTF-8
    // A character that does not fit is left out whole: 128 times "根" would be 256 bytes, so 254
    // are kept and not 255. A leading TAB uses one byte, so 127 characters fill the line exactly
    // and one more letter overruns it.
    const Case cases[] = {
        {"one byte under", repeated(gen, 127), gen127, false},
        {"at the limit", repeated(gen, 127) + "a", gen127 + "a", false},
        {"one byte over", repeated(gen, 127) + "ab", gen127 + "a", true},
        {"one character over", repeated(gen, 128), gen127, true},
        {"ASCII at the limit", std::string(255, 'a'), std::string(255, 'a'), false},
        {"ASCII one byte over", std::string(256, 'a'), std::string(255, 'a'), true},
        {"far over", repeated(gen, 400), gen127, true},
        {"with a TAB in front, at the limit", "\t" + repeated(gen, 127), "\t" + gen127, false},
        {"with a TAB in front, over", "\t" + repeated(gen, 127) + "a", "\t" + gen127, true},
        // What CP936 cannot hold counts within the line, and plays no part past its end.
        {"a character CP936 lacks within", "\xF0\x9F\x93\x81" + repeated(gen, 10), "", false,
         LineFault::kUnconvertible},
        {"a character CP936 lacks past the end", repeated(gen, 128) + "\xF0\x9F\x93\x81", gen127,
         true},
    };
    for (const auto& c : cases) {
        // Besides showing that reading resumes properly, this line decides the encoding for the
        // ASCII cases: without a mark, its "根" is the only sign of UTF-8 in the file.
        const std::string next = "\t" + gen;  // the line after it, read whole
        const std::string crlf = "\r\n";
        // Empty when the line holds a character CP936 lacks. Such a line cannot be written as a
        // CP936 file, so those cases run in the four Unicode forms only.
        std::optional<std::string> lineCp936 = utf8ToCp936(c.line);
        struct File {
            const char* encoding;
            std::string bytes;
        };
        std::vector<File> files = {
            {"UTF-8", c.line + crlf + next + crlf},
            {"UTF-8 with its mark", std::string(codetext::kByteOrderMark) + c.line + crlf + next},
            {"UTF-16 LE", "\xFF\xFE" + units(utf16Of(c.line + crlf + next), false)},
            {"UTF-16 BE", "\xFE\xFF" + units(utf16Of(c.line + crlf + next), true)},
        };
        if (lineCp936) files.push_back({"CP936", *lineCp936 + crlf + "\t根"});
        for (const File& f : files) {
            SCOPED_TRACE(std::string(c.label) + ", " + f.encoding);
            const std::vector<ReadLine> lines = read(f.bytes);
            // Stops the test before the indexing below can run past the end. A count of two also
            // shows that the rest of an overlong line is passed over and not returned as another
            // line.
            ASSERT_EQ(lines.size(), 2u);
            // The two readings differ when byte 255 falls inside a character. For 128 times "根"
            // the CP936 file gives 127 characters and the lead byte of the next, 255 bytes, while
            // the converted encodings give 254.
            const bool cp936File = std::string_view(f.encoding) == "CP936";
            // A CP936 line is its bytes as they stand; the cut is at byte 255 all the same.
            const std::string expected =
                cp936File && c.tooLong ? lineCp936->substr(0, 255) : c.text;
            // The text of a line that stops the build plays no part.
            const std::string text = c.fault == LineFault::kNone ? expected : lines[0].text;
            EXPECT_EQ(lines[0], (ReadLine{text, c.fault, c.tooLong}));
            EXPECT_EQ(lines[1], (ReadLine{"\t根"}));
        }
    }
}

class Survey : public testing::InTemporaryFolder {
  protected:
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
    // Only lines with text count, and a mark is not text: a first line holding nothing else adds
    // 0. An early verdict must not end the count, nor may the count stop before the last line,
    // which alone can decide for UTF-8. Lines after Ctrl-Z are left out.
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
