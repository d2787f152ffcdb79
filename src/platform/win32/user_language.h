#pragma once
// The language the Windows build speaks on its standard streams. Free of <windows.h>, so the
// rule is tested on any host.

#include <cstdint>

#include "core/bilingual.h"

namespace tolvandrick::win32 {

// uiLanguage: the user's display language (GetUserDefaultUILanguage, a LANGID); ansiCodePage:
// the code page of the output that goes into a file or a pipe (GetACP). Chinese when the
// display language is Chinese (LANG_CHINESE, any sublanguage) and that code page holds the
// program's Chinese texts: 936 (GBK), 54936 (GB18030) or 65001 (UTF-8). A Traditional-Chinese
// system (code page 950) would write most of them as question marks: English there, as
// everywhere else.
Language languageOfUser(std::uint16_t uiLanguage, std::uint32_t ansiCodePage);

}  // namespace tolvandrick::win32
