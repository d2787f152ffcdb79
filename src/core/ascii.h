#pragma once
// ASCII byte rules, byte by byte. They hold in CP936 text and in UTF-8 alike: a byte below 128
// outside a character is that ASCII character, and UTF-8 never hides one inside a character.
// (In CP936 a trail byte may lie in a..z; the program's own compares have always upper-cased
// such bytes too, so those compares stay byte by byte.)

#include <string>
#include <string_view>

namespace tolvandrick::ascii {

inline bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// a..z only; every other byte stays.
inline char upcase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A..Z only; every other byte stays.
inline char lowercase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upcased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upcase(c);
    return out;
}

inline std::string lowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowercase(c);
    return out;
}

// Only ASCII bytes: the text reads the same in CP936, in UTF-8 and in the host's charset.
inline bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowercase(a[i]) != lowercase(b[i])) return false;
    }
    return true;
}

}  // namespace tolvandrick::ascii
