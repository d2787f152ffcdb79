// CP936 and UTF-8 through tables made from the host's iconv at build time (cp936_table_maker):
// the same answers as iconv, without loading its modules in each of the many short runs of the
// stand-in interpreter.

#include "platform/charset.h"

#include <cstdint>

#include "core/utf8.h"

namespace tolvandrick {
namespace cp936tables {
extern const std::uint16_t kHighSingles[128];
extern const std::uint16_t kLeadBytes[128];
extern const std::uint16_t kPairs[128 * 256];
extern const std::uint16_t kBack[0x10000];
}  // namespace cp936tables

std::optional<std::string> utf8ToCp936(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::optional<char32_t> cp = utf8::nextCodePoint(text, i);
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
        utf8::append(out, cp);
    }
    return out;
}

}  // namespace tolvandrick
