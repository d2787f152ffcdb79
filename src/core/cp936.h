#pragma once
// The byte rules of code page 936, the one place they are written. Two readings of a lead byte
// exist side by side, and both are needed:
//
// - The program's: a lead byte followed by a trail byte is one character; followed by anything
//   else, the lead byte stands alone and the next byte starts a character of its own. Its walks
//   (the real backslashes of a path, a screen cell, a console write) read text this way.
// - The command interpreter's: a lead byte takes whatever byte follows it, a double quote or a
//   blank included. This is how the interpreter splits a batch line, so a folder name ending in a
//   lone lead byte swallows the closing quote the program put behind it. The stand-in reads
//   batch lines and Windows names this way.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvandrick::cp936 {

inline bool isLeadByte(std::uint8_t b) {
    return b >= 0x81 && b <= 0xFE;
}

// A byte that completes a character after a lead byte.
inline bool isTrailByte(std::uint8_t b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// The program's reading: the length of the character that starts at text[i], 2 for a lead
// byte with its trail byte, else 1.
inline std::size_t characterLength(std::string_view text, std::size_t i) {
    return isLeadByte(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size() &&
                   isTrailByte(static_cast<std::uint8_t>(text[i + 1]))
               ? 2
               : 1;
}

// The interpreter's reading: 2 for a lead byte followed by any byte, else 1.
inline std::size_t interpreterCharacterLength(std::string_view text, std::size_t i) {
    return isLeadByte(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// True when the text ends in a lead byte that has no second byte yet.
bool endsInLoneLead(std::string_view text);

// The real backslashes of a text of any length in one walk by the program's reading: entry p
// (1-based; the vector holds size + 1 entries) is set when byte p is a backslash that is a
// character of its own, not the second byte of a character.
std::vector<bool> realBackslashes(std::string_view text);

}  // namespace tolvandrick::cp936
