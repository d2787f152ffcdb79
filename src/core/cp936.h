#pragma once
// Byte rules of code page 936 that the program's walks need.

#include <bitset>
#include <cstdint>
#include <string_view>

namespace tolvandrick::cp936 {

inline bool isLeadByte(std::uint8_t b) {
    return b >= 0x81 && b <= 0xFE;
}
// A lead byte followed by one of these is one character; followed by anything else, the lead
// byte stands alone and the next byte starts a character of its own.
inline bool isTrailByte(std::uint8_t b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// ASCII letters a..z only, byte by byte, as the listing compare and the farewell key need.
inline char upcase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// 1-based positions of the bytes that start a character (a single byte, or the lead byte of a
// two-byte character) are where a real backslash can stand. Returns true when the byte at
// position is a backslash that is a character of its own, not the second byte of a character.
bool isRealBackslash(std::string_view text, std::size_t position);

// The same for every position at once, in one walk: bit p is set when byte p (1-based) is a real
// backslash. Bytes past 255 are not looked at.
std::bitset<256> realBackslashes(std::string_view text);

}  // namespace tolvandrick::cp936
