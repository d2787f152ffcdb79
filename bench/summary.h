#pragma once
// The closing lines of a run, the same for both builds: each shape against the other at the
// same size, run by run; per shape and names, the time per folder and the peak memory of the
// largest size against the smallest.

#include <vector>

#include "sample_outline.h"

namespace tolvandrick::bench {

struct RowSummary {
    Shape shape;
    Names names;
    int lines;
    std::vector<double> perFolder;  // seconds, one per run
    long peakKiB;
};

void printComparisons(const std::vector<RowSummary>& rows, const std::vector<Shape>& shapes);

}  // namespace tolvandrick::bench
