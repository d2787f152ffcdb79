/*
 * Checks, decodes and writes UTF-8 one character at a time, without any state between calls. The
 * strict path runs from sequenceLength through sequenceAt to nextCodePoint, which borrows
 * looseCodePoint for the bits once the bytes have passed. Functions given a position read text[i]
 * unchecked, so i must be below text.size().
 */
#include "core/utf8.h"

namespace tolvandrick::utf8 {

std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could spell only values below 0x80, and F5 would start at 0x140000.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

Sequence sequenceAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b = byte(i);
    const std::size_t length = sequenceLength(b);
    if (length <= 1) return {length, false};
    // Only the second byte needs a narrower range: E0 A0 80 is U+0800, the first to need three
    // bytes, and ED A0 80 would be the surrogate U+D800.
    std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (b == 0xE0) low = 0xA0;             // overlong
    if (b == 0xED) high = 0x9F;            // surrogates
    if (b == 0xF0) low = 0x90;             // overlong
    if (b == 0xF4) high = 0x8F;            // past U+10FFFF
    for (std::size_t k = 1; k < length; ++k) {
        // E4 B8 at the end gives {3, true}, but E0 80 gives {}, as its second byte is already
        // wrong.
        if (i + k >= text.size()) return {length, true};
        const std::uint8_t c = byte(i + k);
        if (k == 1 ? (c < low || c > high) : !isContinuation(c)) return {};
    }
    return {length, false};
}

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    const Sequence s = sequenceAt(text, i);
    if (s.length == 0 || s.truncated) {
        // One byte only, so the next is judged by itself: E4 41 gives nothing, then "A".
        i += 1;
        return std::nullopt;
    }
    const char32_t codePoint = looseCodePoint(text, i, s.length);
    i += s.length;
    return codePoint;
}

void append(std::string& out, char32_t codePoint) {
    const char32_t cp = codePoint;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+4E2D becomes E4 B8 AD.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t announcedLength(std::string_view text, std::size_t i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // A name ending in E4 B8 thus ends in two characters of one byte.
    return i + length > text.size() ? 1 : length;
}

char32_t looseCodePoint(std::string_view text, std::size_t i, std::size_t length) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    // The mask keeps the lead byte's value bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        cp = (cp << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
    }
    return cp;
}

}  // namespace tolvandrick::utf8
