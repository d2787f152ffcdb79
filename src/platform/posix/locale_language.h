#pragma once
// The language of the user's locale, for what the program says on its standard streams.

#include <string_view>

#include "core/bilingual.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::posix {

// The locale variables that name the language of messages, each empty when it is not set.
struct LocaleNames {
    std::string_view all;       // LC_ALL
    std::string_view messages;  // LC_MESSAGES
    std::string_view lang;      // LANG
    std::string_view language;  // LANGUAGE, GNU's list of languages by preference ("zh_CN:en")
};

// As gettext chooses a catalogue: the messages locale is the first of LC_ALL, LC_MESSAGES and
// LANG that is set; the C locale speaks English whatever LANGUAGE says; otherwise LANGUAGE,
// when set, is read in order up to a language the program speaks (Chinese or English; none of
// them is English), and without it the locale's own language counts. Chinese ("zh", "zh_CN",
// "zh_TW.UTF-8" ...) only where the user's charset holds the program's Chinese texts: UTF-8 or
// a GB charset; under any other (Big5, Latin-1) they would come out as question marks.
Language languageOfLocale(const LocaleNames& names, CharsetKind charset);

}  // namespace tolvandrick::posix
