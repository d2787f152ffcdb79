/*
 * Collects rows of text and lays them out only in print, because a column's width depends on every
 * row.
 */
#include "table.h"

#include <algorithm>
#include <cstdio>

namespace tolvandrick::bench {

Table::Table(std::string title, std::vector<std::string> headers) : title_(std::move(title)) {
    rows_.push_back(std::move(headers));
}

void Table::add(std::vector<std::string> cells) {
    rows_.push_back(std::move(cells));
}

void Table::print() const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        // Rows may differ in length; the longest sets the number of columns.
        if (widths.size() < row.size()) widths.resize(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    std::printf("\n%s\n", title_.c_str());
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The width is the maximum over these same cells, so the subtraction cannot wrap. With
            // widths 5 and 4, "flat" and "12" become "flat", five blanks and "12".
            std::string pad(widths[i] - row[i].size(), ' ');
            line += i == 0 ? row[i] + pad : "  " + pad + row[i];
        }
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}

}  // namespace tolvandrick::bench
