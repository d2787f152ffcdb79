#include "support/screens.h"

#include <algorithm>
#include <cstdio>

#include "core/cp936.h"

namespace tolvandrick::testing {
namespace {

std::string cursorText(CursorPosition cursor) {
    return "cursor at column " + std::to_string(cursor.column) + ", row " +
           std::to_string(cursor.row);
}

// Rows past the last one given are blank.
const std::string& rowOf(const Cp936Lines& rows, std::size_t n) {
    static const std::string blank;
    return n < rows.size() ? rows[n] : blank;
}

// The number of rows up to the last that is not blank.
std::size_t filledRows(const Cp936Lines& rows) {
    std::size_t n = rows.size();
    while (n > 0 && rows[n - 1].empty()) --n;
    return n;
}

// "  3|text", and "> 3|text" for a row that differs.
std::string numbered(std::size_t n, const std::string& row, bool differs) {
    char number[32];
    std::snprintf(number, sizeof number, "%c%2zu|", differs ? '>' : ' ', n);
    return number + readable(row) + "\n";
}

// A mark below the cursor's column: a byte of CP936 is a column, and a column of the terminal
// the failure is read on.
std::string cursorMark(CursorPosition cursor) {
    return "   |" + std::string(static_cast<std::size_t>(std::max(cursor.column, 1) - 1), ' ') +
           "^ cursor\n";
}

// The rows up to the last that is not blank or holds the cursor, the cursor marked below its row.
std::string listed(const Cp936Lines& rows, CursorPosition cursor,
                   const std::vector<std::size_t>& differing, std::size_t upTo) {
    std::string out;
    for (std::size_t n = 0; n < upTo; ++n) {
        const bool differs = std::find(differing.begin(), differing.end(), n) != differing.end();
        out += numbered(n + 1, rowOf(rows, n), differs);
        if (static_cast<int>(n) + 1 == cursor.row) out += cursorMark(cursor);
    }
    return out;
}

// The column where two rows part, counted from 1: a byte is a column.
std::size_t partingColumn(const std::string& a, const std::string& b) {
    const auto parting = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(parting.first - a.begin()) + 1;
}

}  // namespace

::testing::AssertionResult screenMatches(const char* screenExpression, const char*,
                                         const Screen& screen, const ExpectedScreen& expected) {
    const std::size_t rows = std::max<std::size_t>(VirtualTerminal::kRows, expected.rows.size());
    std::vector<std::size_t> differing;
    for (std::size_t n = 0; n < rows; ++n) {
        if (rowOf(expected.rows, n) != screen.row(static_cast<int>(n) + 1)) differing.push_back(n);
    }
    const bool cursorDiffers =
        screen.cursor.column != expected.cursor.column || screen.cursor.row != expected.cursor.row;
    if (differing.empty() && !cursorDiffers) return ::testing::AssertionSuccess();

    // Where two rows that both hold text part; a row missing or one too many is named alone.
    std::string what;
    for (std::size_t n : differing) {
        const std::string& wanted = rowOf(expected.rows, n);
        const std::string& shown = screen.row(static_cast<int>(n) + 1);
        what += (what.empty() ? "row " : ", row ") + std::to_string(n + 1);
        if (!wanted.empty() && !shown.empty()) {
            what += " (from column " + std::to_string(partingColumn(wanted, shown)) + ")";
        }
    }
    if (cursorDiffers) what += what.empty() ? "the cursor" : " and the cursor";

    const std::size_t shownRows =
        std::max({filledRows(expected.rows), filledRows(screen.rows),
                  static_cast<std::size_t>(std::max({expected.cursor.row, screen.cursor.row, 0}))});
    std::string message = std::string(screenExpression) +
                          " is not the screen expected; they differ in " + what + "\n";
    message += "--- expected screen (" + cursorText(expected.cursor) + ") ---\n" +
               listed(expected.rows, expected.cursor, differing, shownRows);
    message += "--- actual screen (" + cursorText(screen.cursor) + ") ---\n" +
               listed(screen.rows, screen.cursor, differing, shownRows);
    if (shownRows < rows) {
        message += "(rows " + std::to_string(shownRows + 1) + " to " + std::to_string(rows) +
                   " blank on both)\n";
    }
    return ::testing::AssertionFailure() << message;
}

std::string described(const Screen& screen) {
    const std::size_t shownRows =
        std::max(filledRows(screen.rows), static_cast<std::size_t>(std::max(screen.cursor.row, 0)));
    return "--- screen (" + cursorText(screen.cursor) + ") ---\n" +
           listed(screen.rows, screen.cursor, {}, shownRows);
}

Cp936Lines wrapped(const std::string& text) {
    Cp936Lines rows;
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
    // A text that fills its last row to the edge has left the cursor at the start of the next.
    if (text.size() > start && text.size() - start == VirtualTerminal::kColumns)
        rows.emplace_back();
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

ExpectedScreen onlyRow(const std::string& text) {
    Cp936Lines rows = wrapped(text);
    const int cursorRow = static_cast<int>(rows.size()) + 1;
    return ExpectedScreen(std::move(rows), 1, cursorRow);
}

}  // namespace tolvandrick::testing
