#pragma once
// The arithmetic of a benchmark: a clock, medians of repeats and how far the repeats spread.

#include <chrono>
#include <string>
#include <vector>

namespace tolvandrick::bench {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start);

// The middle of the values; NaN when there are none or one of them is NaN (a figure this run
// could not take).
double median(std::vector<double> values);

// How far the values lie apart, as a share of their median: (largest - smallest) / median.
double spread(const std::vector<double>& values);

// The value with `decimals` places, or "-" for NaN.
std::string fixed(double value, int decimals);

// Seconds as whole microseconds (or with one decimal under 100), "-" for NaN.
std::string micros(double seconds);

// Seconds as milliseconds with one decimal, "-" for NaN.
std::string millis(double seconds);

}  // namespace tolvandrick::bench
