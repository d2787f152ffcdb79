/*
 * Picks Chinese only when display language and code page both allow it, otherwise English.
 */
#include "platform/win32/user_language.h"

namespace tolvandrick::win32 {
namespace {

// The low ten bits of a LANGID: 0x0804 and 0x0404 both give 0x04.
constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr std::uint16_t kChinese = 0x04;  // LANG_CHINESE

}  // namespace

Language languageOfUser(std::uint16_t uiLanguage, std::uint32_t ansiCodePage) {
    const bool chinese = (uiLanguage & kPrimaryLanguageMask) == kChinese;
    const bool holdsChinese = ansiCodePage == 936 || ansiCodePage == 54936 || ansiCodePage == 65001;
    return chinese && holdsChinese ? Language::kChinese : Language::kEnglish;
}

}  // namespace tolvandrick::win32
