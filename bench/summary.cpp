/*
 * Prints ratios between rows already measured: flat against balanced wherever both have the same
 * number of lines, then the peak memory of the largest against the smallest size of each shape
 * asked for.
 */
#include "summary.h"

#include <cstdio>

#include "stats.h"

namespace tolvandrick::bench {
namespace {

void printShapes(const RowSummary& flat, const RowSummary& balanced) {
    std::vector<double> ratios;
    // Runs are paired by position and the median is taken of the ratios, not the ratio of the
    // medians: 2, 3, 9 against 1, 2, 3 gives 2, 1.5, 3 and so 2. Runs without a partner are left
    // out.
    for (std::size_t k = 0; k < flat.perFolder.size() && k < balanced.perFolder.size(); ++k) {
        ratios.push_back(flat.perFolder[k] / balanced.perFolder[k]);
    }
    std::printf("flat / balanced per folder, %d lines: %s\n", flat.lines,
                fixed(median(ratios), 3).c_str());
}

void printMemory(const std::vector<RowSummary>& rows, Shape shape) {
    const RowSummary* smallest = nullptr;
    const RowSummary* largest = nullptr;
    for (const auto& row : rows) {
        if (row.shape != shape) continue;
        if (!smallest || row.lines < smallest->lines) smallest = &row;
        if (!largest || row.lines > largest->lines) largest = &row;
    }
    // Both pointers meet when the shape has a single size, which leaves nothing to compare; a peak
    // of 0 could not be divided by.
    if (!smallest || smallest == largest || smallest->peakKiB <= 0) return;
    std::printf("peak memory, %s, %d lines / %d lines: %s\n", shapeName(shape), largest->lines,
                smallest->lines,
                fixed(static_cast<double>(largest->peakKiB) / smallest->peakKiB, 3).c_str());
}

}  // namespace

void printComparisons(const std::vector<RowSummary>& rows, const std::vector<Shape>& shapes) {
    std::printf("\n");
    for (const auto& flat : rows) {
        for (const auto& balanced : rows) {
            if (flat.shape == Shape::kFlat && balanced.shape == Shape::kBalanced &&
                flat.lines == balanced.lines) {
                printShapes(flat, balanced);
            }
        }
    }
    for (Shape shape : shapes) printMemory(rows, shape);
    std::fflush(stdout);
}

}  // namespace tolvandrick::bench
