/*
 * Joins lists of CP936 lines and splits CR LF text into them.
 */
#include "support/lines.h"

#include <gtest/gtest.h>

namespace tolvandrick::testing {

Cp936Lines joined(Cp936Lines a, const Cp936Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Cp936Lines crLfLines(const std::string& text) {
    Cp936Lines lines;
    std::size_t from = 0;
    // "A\r\nB\r\n" gives A and B and leaves from at 6, the text's size.
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        lines.push_back(text.substr(from, end - from));
    }
    EXPECT_EQ(from, text.size()) << "every line ends in CR LF: " << asLiteral(text);
    return lines;
}

}  // namespace tolvandrick::testing
