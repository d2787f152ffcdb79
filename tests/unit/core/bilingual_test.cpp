// The messages of the standard streams: each said in either language, its detail in its place.

#include "core/bilingual.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ascii.h"
#include "core/stream_texts.h"

namespace tolvandrick {
namespace {

std::size_t holes(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2)) {
        ++count;
    }
    return count;
}

TEST(Bilingual, EveryMessageSaysTheSameDetailInBothLanguages) {
    const std::vector<const Bilingual*> messages = {
        &text::kNotATerminal,    &text::kOutputNotATerminal, &text::kNoInterpreter,
        &text::kNoHomeFolder,    &text::kNoTerminalSettings, &text::kKeyInputEnded,
        &text::kNeedsConsole,    &text::kOutputFailed,       &text::kUnrecognizedOption,
        &text::kInvalidOption,   &text::kOptionTakesNoValue, &text::kExtraOperand,
        &text::kTryHelp,         &text::kHelpUsageGnu,       &text::kHelpUsageWindows,
        &text::kHelpBody,        &text::kHelpOptionsGnu,     &text::kHelpOptionsWindows,
        &text::kVersionProduct,  &text::kVersionCopyright,   &text::kVersionLicence,
        &text::kPressKeyToClose,
    };
    for (const Bilingual* message : messages) {
        SCOPED_TRACE(message->english);
        // English is ASCII, so it reads right under the C locale and in any code page.
        EXPECT_TRUE(ascii::isAscii(message->english));
        EXPECT_FALSE(ascii::isAscii(message->chinese));
        EXPECT_LE(holes(message->english), 1u);
        EXPECT_EQ(holes(message->english), holes(message->chinese));
        // errorLine puts the program's name before a refusal: none carries one of its own.
        EXPECT_NE(message->english.rfind("tolvandrick", 0), 0u);
        EXPECT_NE(message->chinese.rfind("tolvandrick", 0), 0u);
    }
}

TEST(Bilingual, ErrorLinesAreTheGnuFormInTheRunsLanguage) {
    const Bilingual message = {"the interpreter {} is missing", "解释器 {} 缺失"};
    EXPECT_EQ(runLanguage(), Language::kEnglish) << "English until main says otherwise";
    EXPECT_EQ(errorLine(message, "/x/cmd"), "tolvandrick: the interpreter /x/cmd is missing\n");
    setRunLanguage(Language::kChinese);
    EXPECT_EQ(errorLine(message, "/x/cmd"), "tolvandrick: 解释器 /x/cmd 缺失\n");
    EXPECT_EQ(errorLine(text::kKeyInputEnded), "tolvandrick: 按键输入已结束\n");
    setRunLanguage(Language::kEnglish);
    EXPECT_EQ(errorLine(message, Language::kChinese, "?"), "tolvandrick: 解释器 ? 缺失\n");
    EXPECT_EQ(inLanguage({"no detail", "无"}, Language::kEnglish, "unused"), "no detail");
}

// "{" may be the second byte of a Chinese character (0x81 0x7B): no detail goes there.
TEST(Bilingual, TheDetailsPlaceIsFoundCharacterByCharacter) {
    const Bilingual message = {"{}", "\x81\x7B}: {}"};
    EXPECT_EQ(inLanguage(message, Language::kChinese, "D"), "\x81\x7B}: D");
}

}  // namespace
}  // namespace tolvandrick
