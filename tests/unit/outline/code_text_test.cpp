// Telling a UTF-8 code file from a CP936 one.

#include "outline/code_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvandrick {
namespace {

// u8 literals stay UTF-8; plain ones are compiled to CP936.
std::string utf8(const char* text) {
    return text;
}
#define U8(text) utf8(reinterpret_cast<const char*>(u8##text))

TEST(CodeText, DecidesUtf8ByTheMarkOrByValidLinesWithThreeByteCharacters) {
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        bool utf8;
    };
    const std::string cut = std::string(254, 'a') + "\xE6";  // a line cut inside a character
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

}  // namespace
}  // namespace tolvandrick
