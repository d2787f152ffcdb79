#pragma once
// Byte strings of the program's as a test shows them. The program's texts, commands and screens
// are CP936, which a UTF-8 terminal shows as marks, and GoogleTest prints every byte past ASCII
// as an escape. A failure shows them here as UTF-8 text instead, with each byte that is no
// character of CP936 (a lone lead byte, a control byte) escaped as \xNN.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/short_string.h"

namespace tolvandrick::testing {

// The CP936 text as UTF-8, for a failure message: the characters as they read, the control
// bytes and the bytes that form no character as \xNN (a TAB as \t, CR and LF as \r and \n).
std::string readable(std::string_view cp936);
// The same between double quotes, as a C++ literal spells it: a double quote and a backslash
// escaped too, so that the text reads as the test's own source writes it.
std::string asLiteral(std::string_view cp936);

// A byte string that a test compares, printed readably when the comparison fails. It is a
// std::string in all else, so it takes the place of one wherever a value is compared.
struct Cp936 : std::string {
    using std::string::string;
    // NOLINTNEXTLINE(google-explicit-constructor): a string is a Cp936, so lists of either compare
    Cp936(std::string bytes) : std::string(std::move(bytes)) {}
    // NOLINTNEXTLINE(google-explicit-constructor): as above, for views such as Str::view()
    Cp936(std::string_view bytes) : std::string(bytes) {}
};

// GoogleTest's printer and a stream show it readably.
void PrintTo(const Cp936& bytes, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const Cp936& bytes);

// Lines of CP936: commands, the rows of a screen, the lines of a batch file.
using Cp936Lines = std::vector<Cp936>;

}  // namespace tolvandrick::testing

// A literal compared with a Cp936 is the text it holds, as GoogleTest shows one compared with a
// std::string; left to its default, it shows as an address.
namespace testing::internal {

template <>
class FormatForComparison<const char*, ::tolvandrick::testing::Cp936> {
  public:
    static std::string Format(const char* value) {
        return ::tolvandrick::testing::asLiteral(value);
    }
};

template <>
class FormatForComparison<char*, ::tolvandrick::testing::Cp936> {
  public:
    static std::string Format(const char* value) {
        return ::tolvandrick::testing::asLiteral(value);
    }
};

}  // namespace testing::internal

namespace tolvandrick {

// The program's short strings show as readably, so that a test compares them as they are.
template <std::size_t Capacity>
void PrintTo(const ShortString<Capacity>& text, std::ostream* os) {
    *os << testing::asLiteral(text.view());
}

}  // namespace tolvandrick
