#pragma once
// The byte rules of UTF-8, the one place they are written. Two readings:
//
// - Strict, for text the program converts or judges: no overlong forms, no surrogates, nothing
//   past U+10FFFF, every continuation byte where the lead byte says.
// - Loose, for the host's file names, which need not be UTF-8 at all: a lead byte announces a
//   length and that many bytes are taken, whatever they are, so every name still falls into
//   characters (one invalid sequence costs one "?" in a listing, and the listing's order stays
//   fixed).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::utf8 {

inline bool isContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Strict: the length of the sequence this byte starts (1 for ASCII, 2 to 4), or 0 for a byte
// that starts none (a continuation byte, C0, C1, F5-FF).
std::size_t sequenceLength(std::uint8_t lead);

struct Sequence {
    std::size_t length = 0;  // 0: not the start of a valid sequence
    bool truncated = false;  // valid so far, but the text ends before it does
};
// Strict: the sequence that starts at text[i].
Sequence sequenceAt(std::string_view text, std::size_t i);

// Strict: the code point of the sequence at text[i], moving i past it; nothing for bytes that
// form no character, a sequence cut off by the end of the text included.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i);

// Appends the UTF-8 bytes of a code point.
void append(std::string& out, char32_t codePoint);

// Loose: the character at text[i] is as long as its first byte announces (F0 and up 4, E0 and
// up 3, C0 and up 2, else 1), or 1 when the text ends before that.
std::size_t announcedLength(std::string_view text, std::size_t i);
// Loose: the code point those bytes spell, the low bits of each taken as they are.
char32_t looseCodePoint(std::string_view text, std::size_t i, std::size_t length);

}  // namespace tolvandrick::utf8
