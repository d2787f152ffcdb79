#include "platform/win32/cp936_joiner.h"

#include <gtest/gtest.h>

namespace tolvandrick {
namespace {

using Pieces = std::vector<std::string>;

TEST(Cp936Joiner, WholeCharactersPassInOneWrite) {
    Cp936Joiner joiner;
    // The second byte of 中 (D6 D0) and of 啊 (B0 A1) lie in the lead byte range too.
    EXPECT_EQ(joiner.feed("ab\xD6\xD0"), Pieces{"ab\xD6\xD0"});
    EXPECT_EQ(joiner.feed("\xB0\xA1"), Pieces{"\xB0\xA1"});
    EXPECT_EQ(joiner.release(), std::nullopt);
    EXPECT_EQ(joiner.feed(""), Pieces{});
}

TEST(Cp936Joiner, CharacterWrittenInHalvesGoesOutWhole) {
    Cp936Joiner joiner;
    EXPECT_EQ(joiner.feed("\xD6"), Pieces{});
    EXPECT_EQ(joiner.feed("\xD0"), Pieces{"\xD6\xD0"});
    EXPECT_EQ(joiner.feed("a\xD6\xD0\xCE"), Pieces{"a\xD6\xD0"});
    EXPECT_EQ(joiner.feed("\xC4\r\n"), Pieces{"\xCE\xC4\r\n"});
    EXPECT_EQ(joiner.release(), std::nullopt);
}

TEST(Cp936Joiner, LeadByteWithoutSecondHalfGoesOutAlone) {
    Cp936Joiner joiner;
    joiner.feed("\xD6");
    EXPECT_EQ(joiner.feed("\r\n"), (Pieces{"\xD6", "\r\n"}));
    // Within one write a broken pair is the console's to show; only the end is held.
    EXPECT_EQ(joiner.feed("\x81\x7F\xD6"), Pieces{"\x81\x7F"});
    EXPECT_EQ(joiner.release(), std::optional<std::string>("\xD6"));
    EXPECT_EQ(joiner.release(), std::nullopt);
    joiner.feed("\xD6");
    joiner.discard();  // a cleared screen has no half character left to finish
    EXPECT_EQ(joiner.feed("a"), Pieces{"a"});
}

}  // namespace
}  // namespace tolvandrick
