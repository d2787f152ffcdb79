/*
 * Prints ratios between finished rows to standard output. Rows with the same names and size are
 * first paired, flat against balanced; then each kind of names and each requested shape has its
 * largest size set against its smallest. A row without a counterpart yields no line.
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>

#include "stats.h"

namespace tolvandrick::bench {
namespace {

// Divides run by run before taking the median, so each run is weighed against its own partner:
// flat 6, 8, 9 over balanced 3, 4, 3 gives 2, 2, 3 and prints 2.000.
void printShapes(const RowSummary& flat, const RowSummary& balanced) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < flat.perFolder.size() && k < balanced.perFolder.size(); ++k) {
        ratios.push_back(flat.perFolder[k] / balanced.perFolder[k]);
    }
    std::printf("flat / balanced per folder, %s names, %d lines: %s\n", namesName(flat.names),
                flat.lines, fixed(median(ratios), 3).c_str());
}

// The time per folder (medians of the runs) and the peak memory of the largest size over the
// smallest: the growth with size, for one shape and one kind of names.
void printGrowth(const std::vector<RowSummary>& rows, Shape shape, Names names) {
    const RowSummary* smallest = nullptr;
    const RowSummary* largest = nullptr;
    for (const auto& row : rows) {
        if (row.shape != shape || row.names != names) continue;
        if (!smallest || row.lines < smallest->lines) smallest = &row;
        if (!largest || row.lines > largest->lines) largest = &row;
    }
    // The strict comparisons keep the first of equally large rows, so a single size leaves both
    // pointers on one row and there is no growth to show.
    if (!smallest || smallest == largest) return;
    std::printf("growth, %s %s, %d lines / %d lines: per folder %s", shapeName(shape),
                namesName(names), largest->lines, smallest->lines,
                fixed(median(largest->perFolder) / median(smallest->perFolder), 3).c_str());
    // A smallest peak of 0 cannot be a divisor; the line then ends after the time ratio.
    if (smallest->peakKiB > 0) {
        std::printf(", peak memory %s",
                    fixed(static_cast<double>(largest->peakKiB) / smallest->peakKiB, 3).c_str());
    }
    std::printf("\n");
}

}  // namespace

void printComparisons(const std::vector<RowSummary>& rows, const std::vector<Shape>& shapes) {
    std::printf("\n");
    // Kinds of names in order of first appearance, each once, so no growth line repeats.
    std::vector<Names> kinds;
    for (const auto& row : rows) {
        if (std::find(kinds.begin(), kinds.end(), row.names) == kinds.end()) {
            kinds.push_back(row.names);
        }
    }
    for (const auto& flat : rows) {
        for (const auto& balanced : rows) {
            if (flat.shape == Shape::kFlat && balanced.shape == Shape::kBalanced &&
                flat.names == balanced.names && flat.lines == balanced.lines) {
                printShapes(flat, balanced);
            }
        }
    }
    for (Names names : kinds) {
        for (Shape shape : shapes) printGrowth(rows, shape, names);
    }
    std::fflush(stdout);
}

}  // namespace tolvandrick::bench
