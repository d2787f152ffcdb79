#pragma once
// The terminal's charset and the conversions between it and the program's CP936, all through
// the program's own tables: no charset library is loaded at run time.

#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/locale_charset.h"
#include "platform/posix/text_decoder.h"

namespace tolvandrick::posix {

// The charset the user's locale gives the terminal. The plain C locale, which names ASCII,
// is taken as UTF-8: that is what the terminals behind it speak.
std::string terminalCharset(const std::string& localeCharset);
bool isUtf8(std::string_view charset);
// UTF-8 or a GB charset: the charsets the program's texts can be shown in.
bool canShowTexts(std::string_view terminalCharset);

// The decoder for a terminal that can show the texts; UTF-8's for any other.
std::unique_ptr<TextDecoder> decoderFor(const std::string& charset);

}  // namespace tolvandrick::posix
