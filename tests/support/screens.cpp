#include "support/screens.h"

#include <gtest/gtest.h>

#include "core/cp936.h"

namespace tolvandrick::testing {

void expectScreen(const Screen& screen, const std::vector<std::string>& rows, int column, int row) {
    for (int r = 1; r <= VirtualTerminal::kRows; ++r) {
        const std::string expected = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
        EXPECT_EQ(screen.row(r), expected) << "row " << r << " of\n" << screen.text();
    }
    EXPECT_EQ(screen.cursor.column, column) << screen.text();
    EXPECT_EQ(screen.cursor.row, row) << screen.text();
}

std::vector<std::string> wrapped(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // A character of two bytes that would not fit at the end of a row starts the next.
        const std::size_t next = at + cp936::characterLength(text, at);
        if (next - start > static_cast<std::size_t>(VirtualTerminal::kColumns)) {
            rows.push_back(text.substr(start, at - start));
            start = at;
        }
        at = next;
    }
    rows.push_back(text.substr(start));
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

void expectOnlyRow(const Screen& screen, const std::string& text) {
    const std::vector<std::string> rows = wrapped(text);
    expectScreen(screen, rows, 1, static_cast<int>(rows.size()) + 1);
}

}  // namespace tolvandrick::testing
