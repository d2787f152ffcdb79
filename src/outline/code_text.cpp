#include "outline/code_text.h"

#include <cstdint>

namespace tolvandrick::codetext {
namespace {

struct Sequence {
    std::size_t length = 0;  // 0: not the start of a valid sequence
    bool truncated = false;  // valid so far, but the text ends before it does
};

bool isContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

Sequence sequenceAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t b = byte(i);
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (b < 0x80) return {1, false};
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;   // overlong
        if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;   // overlong
        if (b == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return {length, true};
        std::uint8_t c = byte(i + k);
        if (k == 1 ? (c < low || c > high) : !isContinuation(c)) return {};
    }
    return {length, false};
}

}  // namespace

Utf8 checkUtf8(std::string_view text) {
    bool twoByte = false;
    bool wide = false;
    for (std::size_t i = 0; i < text.size();) {
        Sequence s = sequenceAt(text, i);
        if (s.length == 0) return Utf8::kInvalid;
        if (s.truncated) {
            if (text.size() < kLineLimit) return Utf8::kInvalid;
            break;
        }
        if (s.length == 2) twoByte = true;
        if (s.length > 2) wide = true;
        i += s.length;
    }
    if (wide) return Utf8::kWide;
    return twoByte ? Utf8::kTwoByteOnly : Utf8::kAscii;
}

void EncodingVote::line(std::string_view text) {
    if (first_ && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) bom_ = true;
    first_ = false;
    if (settled()) return;
    switch (checkUtf8(text)) {
        case Utf8::kInvalid:
            valid_ = false;
            break;
        case Utf8::kWide:
            wide_ = true;
            break;
        case Utf8::kTwoByteOnly:
        case Utf8::kAscii:
            break;
    }
}

std::string_view utf8LineText(std::string_view text, bool firstLine) {
    bool reachedCut = text.size() >= kLineLimit;  // only such a line can end inside a character
    if (firstLine && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    if (!reachedCut) return text;
    for (std::size_t i = 0; i < text.size();) {
        Sequence s = sequenceAt(text, i);
        if (s.length == 0) break;
        if (s.truncated) return text.substr(0, i);
        i += s.length;
    }
    return text;
}

}  // namespace tolvandrick::codetext
