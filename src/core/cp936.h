#pragma once
// Byte rules of code page 936 that the program's walks need.

#include <cstdint>
#include <string_view>

namespace tolvandrick::cp936 {

inline bool isLeadByte(std::uint8_t b) { return b >= 0x81 && b <= 0xFE; }

// ASCII letters a..z only, byte by byte, as the listing compare and the farewell key need.
inline char upcase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// 1-based positions of the bytes that start a character (a single byte, or the lead byte of a
// two-byte character) are where a real backslash can stand. Returns true when the byte at
// position is a backslash that is a character of its own, not the second byte of a character.
bool isRealBackslash(std::string_view text, std::size_t position);

}  // namespace tolvandrick::cp936
