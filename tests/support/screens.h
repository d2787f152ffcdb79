#pragma once
// The one check of a whole screen: its rows from the top, and where the cursor stands.
//
//     EXPECT_SCREEN(screen, rows, column, row);
//     EXPECT_SCREEN(screen, onlyRow(text));
//
// A screen that differs fails once, at the test's own line, and the failure shows the expected
// and the actual screen with their rows numbered, in UTF-8, the rows that differ marked with the
// column where they part, and both cursors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/readable.h"
#include "support/virtual_terminal.h"

namespace tolvandrick::testing {

// The screen a test expects: these rows from the top, blank below, and the cursor at column,
// row.
struct ExpectedScreen {
    ExpectedScreen(Cp936Lines fromTop, int column, int row)
        : rows(std::move(fromTop)), cursor{column, row} {}
    Cp936Lines rows;
    CursorPosition cursor;
};

// EXPECT_SCREEN's comparison.
::testing::AssertionResult screenMatches(const char* screenExpression, const char*,
                                         const Screen& screen, const ExpectedScreen& expected);

// The screen's rows numbered, in UTF-8, with its cursor: what a failure shows of a screen.
std::string described(const Screen& screen);

// The rows a text written from the start of a row takes before its line end moves on: one every
// 80 bytes (a long path carries a row over into the rows below), and a blank one more where the
// text fills its last row to the edge, since the cursor has gone on to the next row by then.
Cp936Lines wrapped(const std::string& text);

// The screen holds text alone, from the top, written with its line end.
ExpectedScreen onlyRow(const std::string& text);

}  // namespace tolvandrick::testing

// The screen is the one expected: EXPECT_SCREEN(screen, rows, column, row), or
// EXPECT_SCREEN(screen, expected) with an ExpectedScreen.
#define EXPECT_SCREEN(screen, ...)                                     \
    EXPECT_PRED_FORMAT2(::tolvandrick::testing::screenMatches, screen, \
                        (::tolvandrick::testing::ExpectedScreen{__VA_ARGS__}))
