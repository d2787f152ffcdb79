// The language of the user's locale, as gettext would choose a catalogue, and the charset that
// must hold it.

#include "platform/posix/locale_language.h"

#include <gtest/gtest.h>

namespace tolvandrick::posix {
namespace {

TEST(LocaleLanguage, ChineseWhereTheMessagesLocaleOrLanguageListSaysSoAndTheCharsetHoldsIt) {
    constexpr Language kEn = Language::kEnglish;
    constexpr Language kZh = Language::kChinese;
    struct Case {
        LocaleNames names;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
        CharsetKind charset;
        Language language;
    };
    const Case cases[] = {
        {{"", "", "", ""}, CharsetKind::kUtf8, kEn},  // nothing set: the C locale
        {{"", "", "zh_CN.UTF-8", ""}, CharsetKind::kUtf8, kZh},
        {{"", "", "zh_CN.GBK", ""}, CharsetKind::kGbk, kZh},
        {{"", "", "zh_CN", ""}, CharsetKind::kGbk, kZh},  // GB2312
        {{"", "", "zh_TW.UTF-8", ""}, CharsetKind::kUtf8, kZh},
        {{"", "", "zh_SG.utf8@variant", ""}, CharsetKind::kUtf8, kZh},
        {{"", "", "en_US.UTF-8", ""}, CharsetKind::kUtf8, kEn},
        {{"", "", "ja_JP.UTF-8", ""}, CharsetKind::kUtf8, kEn},
        {{"", "", "zhx_ZZ.UTF-8", ""}, CharsetKind::kUtf8, kEn},
        // LC_ALL over LC_MESSAGES over LANG.
        {{"C", "", "zh_CN.UTF-8", ""}, CharsetKind::kUtf8, kEn},
        {{"POSIX", "zh_CN.UTF-8", "zh_CN.UTF-8", ""}, CharsetKind::kUtf8, kEn},
        {{"", "en_US.UTF-8", "zh_CN.UTF-8", ""}, CharsetKind::kUtf8, kEn},
        {{"", "zh_CN.UTF-8", "en_US.UTF-8", ""}, CharsetKind::kUtf8, kZh},
        {{"zh_CN.UTF-8", "en_US.UTF-8", "", ""}, CharsetKind::kUtf8, kZh},
        // LANGUAGE comes first, up to a language of ours, except under the C locale.
        {{"", "", "en_US.UTF-8", "zh_CN:en"}, CharsetKind::kUtf8, kZh},
        {{"", "", "en_US.UTF-8", "fr:de:zh"}, CharsetKind::kUtf8, kZh},
        {{"", "", "zh_CN.UTF-8", "en_GB:zh_CN"}, CharsetKind::kUtf8, kEn},
        {{"", "", "zh_CN.UTF-8", "fr_FR"}, CharsetKind::kUtf8, kEn},  // no catalogue of ours
        {{"", "", "zh_CN.UTF-8", "C"}, CharsetKind::kUtf8, kEn},
        {{"", "", "zh_CN.UTF-8", "C:zh_CN"}, CharsetKind::kUtf8, kEn},  // C ends the list
        {{"", "", "zh_CN.UTF-8", ":zh"}, CharsetKind::kUtf8, kZh},
        {{"C", "", "", "zh_CN"}, CharsetKind::kUtf8, kEn},
        {{"", "", "C.UTF-8", "zh_CN"}, CharsetKind::kUtf8, kZh},
        // Chinese the charset cannot hold would be question marks.
        {{"", "", "zh_TW.BIG5", ""}, CharsetKind::kOther, kEn},
        {{"", "", "en_US.ISO-8859-1", "zh_CN"}, CharsetKind::kOther, kEn},
        {{"", "", "zh_CN.UTF-8", ""}, CharsetKind::kAscii, kEn},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageOfLocale(c.names, c.charset), c.language)
            << "LC_ALL=" << c.names.all << " LC_MESSAGES=" << c.names.messages
            << " LANG=" << c.names.lang << " LANGUAGE=" << c.names.language;
    }
}

}  // namespace
}  // namespace tolvandrick::posix
