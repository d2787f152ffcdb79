// CP936 text to and from the charset of the user's locale or terminal, character by character
// where the whole does not convert.

#include "platform/posix/charset_conversion.h"

#include <algorithm>
#include <optional>

#include "core/ascii.h"
#include "core/cp936.h"
#include "core/utf8.h"
#include "platform/charset.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::posix {
namespace {

// Character by character, "?" for each that does not convert whole.
template <typename Length, typename Convert>
std::string eachCharacter(std::string_view text, Length length, Convert convert) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = std::max<std::size_t>(1, length(text, i));
        std::optional<std::string> one = convert(text.substr(i, len));
        out += one ? *one : std::string("?");
        i += len;
    }
    return out;
}

}  // namespace

std::string inCharset(std::string_view cp936, const std::string& charset) {
    if (ascii::isAscii(cp936)) return std::string(cp936);
    switch (kindOf(charset)) {
        case CharsetKind::kGbk:
            return std::string(cp936);
        case CharsetKind::kUtf8:
            if (auto whole = cp936ToUtf8(cp936)) return *whole;
            return eachCharacter(cp936, cp936::interpreterCharacterLength,
                                 [](std::string_view c) { return cp936ToUtf8(c); });
        case CharsetKind::kAscii:
        case CharsetKind::kOther:
            break;
    }
    // Any other charset: ASCII alone, without a charset library at run time.
    return eachCharacter(cp936, cp936::interpreterCharacterLength, [](std::string_view c) {
        return ascii::isAscii(c) ? std::optional<std::string>(c) : std::nullopt;
    });
}

std::string fromCharset(std::string_view text, const std::string& charset) {
    if (ascii::isAscii(text)) return std::string(text);
    switch (kindOf(charset)) {
        case CharsetKind::kGbk:
            return std::string(text);
        case CharsetKind::kUtf8:
            if (auto whole = utf8ToCp936(text)) return *whole;
            return eachCharacter(text, utf8::announcedLength,
                                 [](std::string_view c) { return utf8ToCp936(c); });
        case CharsetKind::kAscii:
        case CharsetKind::kOther:
            break;
    }
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return out;
}

}  // namespace tolvandrick::posix
