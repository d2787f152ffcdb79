// The built-in CP936 tables answer as the host's iconv does, for every character and for the
// byte sequences that form none.

#include "platform/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "platform/posix/charset_conversion.h"
#include "platform/posix/terminal_charset.h"

namespace tolvandrick {
namespace {

std::optional<std::string> byIconv(iconv_t cd, std::string_view text) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string utf8Of(std::uint32_t cp) {
    std::string s;
    utf8::append(s, cp);
    return s;
}

class CharsetTables : public ::testing::Test {
  protected:
    void SetUp() override {
        toUtf8_ = iconv_open("UTF-8", "CP936");
        toCp936_ = iconv_open("CP936", "UTF-8");
        ASSERT_NE(toUtf8_, reinterpret_cast<iconv_t>(-1));
        ASSERT_NE(toCp936_, reinterpret_cast<iconv_t>(-1));
    }
    void TearDown() override {
        iconv_close(toUtf8_);
        iconv_close(toCp936_);
    }
    iconv_t toUtf8_{};
    iconv_t toCp936_{};
};

TEST_F(CharsetTables, EveryByteAndPairReadsAsIconvReadsIt) {
    int differences = 0;
    for (unsigned first = 0; first < 256; ++first) {
        std::string one(1, static_cast<char>(first));
        if (cp936ToUtf8(one) != byIconv(toUtf8_, one) && ++differences < 10) {
            ADD_FAILURE() << "byte " << std::hex << first;
        }
        for (unsigned second = 0; second < 256; ++second) {
            std::string two = one + static_cast<char>(second);
            if (cp936ToUtf8(two) != byIconv(toUtf8_, two) && ++differences < 10) {
                ADD_FAILURE() << "bytes " << std::hex << first << " " << second;
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(CharsetTables, EveryCodePointWritesAsIconvWritesIt) {
    int differences = 0;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        std::string text = utf8Of(cp);
        if (utf8ToCp936(text) != byIconv(toCp936_, text) && ++differences < 10) {
            ADD_FAILURE() << "U+" << std::hex << cp;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(CharsetTables, BytesThatFormNoCharacterFailAsWithIconv) {
    const std::string cases[] = {
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x80\x80",
        "\xE0\x9F\xBF",
        "\xF0\x80\x80\x80",
        "\xF0\x8F\xBF\xBF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\x80",
        "\xBF",
        "\xE9\xA1",
        "\xE9",
        "a\xE9\xA1",
        "\xE9\xA1\xB9\xE9",
        "\xE9\x41\xB9",
        "\xFE",
        "\xFF",
        "\xE9\xA1\xB9\xC3",
        "ok \xE7\x9B\xAE\xE5\xBD\x95",
        "\xF3\xA0\x80\x81x",  // a tag character
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(utf8ToCp936(text), byIconv(toCp936_, text)) << testing::PrintToString(text);
    }
    const std::string cp936Cases[] = {"\x81", "ab\xC4", "\xC4\xBF\xC2", "\xC4\x20x", "\x80\x41"};
    for (const std::string& text : cp936Cases) {
        EXPECT_EQ(cp936ToUtf8(text), byIconv(toUtf8_, text)) << testing::PrintToString(text);
    }
}

// The program takes an ASCII locale's terminal for UTF-8; the stand-in shows it ASCII only.
TEST(LocaleCharset, KindOfTheNameWhateverItsSpelling) {
    const std::vector<std::pair<std::string, posix::CharsetKind>> cases = {
        {"UTF-8", posix::CharsetKind::kUtf8},
        {"utf8", posix::CharsetKind::kUtf8},
        {"ANSI_X3.4-1968", posix::CharsetKind::kAscii},
        {"US-ASCII", posix::CharsetKind::kAscii},
        {"ascii", posix::CharsetKind::kAscii},
        {"GB18030", posix::CharsetKind::kGbk},
        {"gbk", posix::CharsetKind::kGbk},
        {"GB2312", posix::CharsetKind::kGbk},
        {"EUC-CN", posix::CharsetKind::kGbk},
        {"CP936", posix::CharsetKind::kGbk},
        {"EUC-JP", posix::CharsetKind::kOther},
        {"ISO-8859-1", posix::CharsetKind::kOther},
        {"", posix::CharsetKind::kOther},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(posix::kindOf(name), kind) << name;
    EXPECT_EQ(posix::terminalCharset("ANSI_X3.4-1968"), "UTF-8");
    EXPECT_EQ(posix::terminalCharset(""), "UTF-8");
    EXPECT_EQ(posix::terminalCharset("GBK"), "GBK");
}

// The user's text (a tutorial for the user's editor, the help) in the charset of the locale,
// and what the user typed back in CP936: "?" for a character the other side cannot hold. No
// charset library is loaded at run time, so a charset that is neither UTF-8 nor a GB one holds
// ASCII alone.
TEST(UserText, InTheLocalesCharsetAndBack) {
    struct Case {
        const char* charset;
        std::string cp936;
        std::string shown;
    };
    const Case cases[] = {
        {"UTF-8", "规则：①a\t", u8"规则：①a\t"},
        {"GBK", "规则：①a\t", "规则：①a\t"},
        {"GB18030", "规则：\x81", "规则：\x81"},  // as it stands, whatever the bytes
        {"EUC-JP", "中文a", "??a"},
        {"ISO-8859-1", "规a", "?a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(posix::inCharset(c.cp936, c.charset), c.shown) << c.charset;
        if (c.cp936.find('\x81') == std::string::npos && c.shown.find('?') == std::string::npos) {
            EXPECT_EQ(posix::fromCharset(c.shown, c.charset), c.cp936) << c.charset;
        }
    }
    EXPECT_EQ(posix::inCharset("中\x81 x", "UTF-8"), u8"中?x")
        << "a broken character costs one \"?\" (its lead byte takes the next one along)";
    EXPECT_EQ(posix::fromCharset(u8"中\xf0\x9f\x98\x80x", "UTF-8"), "中?x") << "what CP936 lacks";
    EXPECT_EQ(posix::fromCharset("\xc3\xe6x", "EUC-JP"), "??x");
}

// The charsets a terminal can show the program's texts in; the program refuses any other.
TEST(LocaleCharset, TheTextsShowInUtf8AndTheGbCharsetsAlone) {
    for (const char* charset : {"UTF-8", "utf8", "GBK", "GB18030", "GB2312", "EUC-CN", "CP936"}) {
        EXPECT_TRUE(posix::canShowTexts(charset)) << charset;
    }
    for (const char* charset : {"ISO-8859-1", "EUC-JP", "BIG5", "KOI8-R", "ANSI_X3.4-1968"}) {
        EXPECT_FALSE(posix::canShowTexts(charset)) << charset;
    }
    EXPECT_TRUE(posix::canShowTexts(posix::terminalCharset("ANSI_X3.4-1968"))) << "C: UTF-8";
}

// The report the program ends with reaches the terminal in its charset, whatever it holds.
// (The literals here are CP936; u8 ones are UTF-8.)
TEST(UserText, RuntimeErrorReportInTheTerminalsCharset) {
    const std::string report = "Runtime error 5\r\n无法创建文件：/w/大纲.txt\r\n";
    EXPECT_EQ(posix::inCharset(report, "UTF-8"),
              u8"Runtime error 5\r\n无法创建文件：/w/大纲.txt\r\n");
    EXPECT_EQ(posix::inCharset("x无法y\r\n", "ISO-8859-1"), "x??y\r\n");
}

}  // namespace
}  // namespace tolvandrick
