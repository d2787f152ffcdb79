#include "support/screens.h"

#include <gtest/gtest.h>

namespace tolvandrick::testing {

void expectScreen(const Screen& screen, const std::vector<std::string>& rows, int column, int row) {
    for (int r = 1; r <= VirtualTerminal::kRows; ++r) {
        const std::string expected = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
        EXPECT_EQ(screen.row(r), expected) << "row " << r << " of\n" << screen.text();
    }
    EXPECT_EQ(screen.cursor.column, column) << screen.text();
    EXPECT_EQ(screen.cursor.row, row) << screen.text();
}

}  // namespace tolvandrick::testing
