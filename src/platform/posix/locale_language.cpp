#include "platform/posix/locale_language.h"

#include "core/ascii.h"

namespace tolvandrick::posix {
namespace {

enum class Spoken { kChinese, kEnglish, kOther };

// The language part of a locale name or a LANGUAGE entry: what stands before "_", "." and "@".
// "C" in LANGUAGE asks for the program's own messages, which are English.
Spoken spokenIn(std::string_view name) {
    const std::string code = ascii::lowercased(name.substr(0, name.find_first_of("_.@")));
    if (code == "zh") return Spoken::kChinese;
    if (code == "en" || code == "c") return Spoken::kEnglish;
    return Spoken::kOther;
}

Spoken preferred(const LocaleNames& names) {
    std::string_view locale = names.all;
    if (locale.empty()) locale = names.messages;
    if (locale.empty()) locale = names.lang;
    if (locale.empty() || locale == "C" || locale == "POSIX") return Spoken::kEnglish;
    for (std::string_view list = names.language; !list.empty();) {
        const std::size_t end = list.find(':');
        const Spoken spoken = spokenIn(list.substr(0, end));
        if (spoken != Spoken::kOther) return spoken;
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    if (!names.language.empty()) return Spoken::kEnglish;
    return spokenIn(locale);
}

}  // namespace

Language languageOfLocale(const LocaleNames& names, CharsetKind charset) {
    const bool holdsChinese = charset == CharsetKind::kUtf8 || charset == CharsetKind::kGbk;
    return preferred(names) == Spoken::kChinese && holdsChinese ? Language::kChinese
                                                                : Language::kEnglish;
}

}  // namespace tolvandrick::posix
