// CP936 and UTF-8 through tables made from the host's iconv at build time (cp936_table_maker):
// the same answers as iconv, without loading its modules in each of the many short runs of the
// stand-in interpreter.

#include "core/charset.h"

#include <cstdint>

namespace tolvandrick {
namespace cp936tables {
extern const std::uint16_t kHighSingles[128];
extern const std::uint16_t kLeadBytes[128];
extern const std::uint16_t kPairs[128 * 256];
extern const std::uint16_t kBack[0x10000];
}  // namespace cp936tables

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point of the UTF-8 sequence at text[i], moving i past it; nothing for bytes that
// form no character: a stray or missing continuation byte, an overlong form, a sequence cut off
// at the end. Code points past the BMP and surrogates decode, and CP936 holds none of them.
std::optional<std::uint32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    auto b = static_cast<std::uint8_t>(text[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xC2 && b < 0xE0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size()) return std::nullopt;
    std::uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        auto c = static_cast<std::uint8_t>(text[i++]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra]) return std::nullopt;
    return cp;
}

}  // namespace

std::optional<std::string> utf8ToCp936(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::optional<std::uint32_t> cp = nextCodePoint(utf8, i);
        if (!cp) return std::nullopt;
        if (*cp < 0x80) {
            out += static_cast<char>(*cp);
            continue;
        }
        if (*cp >= 0xE0000 && *cp <= 0xE007F) continue;  // tag characters: dropped, as by iconv
        std::uint16_t bytes = *cp < 0x10000 ? cp936tables::kBack[*cp] : 0;
        if (bytes == 0) return std::nullopt;
        if (bytes >= 0x100) out += static_cast<char>(bytes >> 8);
        out += static_cast<char>(bytes & 0xFF);
    }
    return out;
}

std::optional<std::string> cp936ToUtf8(std::string_view cp936) {
    std::string out;
    out.reserve(cp936.size() * 3 / 2);
    for (std::size_t i = 0; i < cp936.size();) {
        auto b = static_cast<std::uint8_t>(cp936[i++]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        std::uint32_t cp = cp936tables::kHighSingles[b - 0x80];
        if (cp == 0 && cp936tables::kLeadBytes[b - 0x80] && i < cp936.size()) {
            cp = cp936tables::kPairs[(b - 0x80) * 256 + static_cast<std::uint8_t>(cp936[i++])];
        }
        if (cp == 0) return std::nullopt;
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace tolvandrick
