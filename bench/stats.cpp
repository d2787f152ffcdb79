/*
 * Times, condenses and formats repeated measurements. NaN stands for a missing figure throughout:
 * median and spread pass it on and the formatters print "-", so callers can chain them without
 * checks.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tolvandrick::bench {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (values.empty()) return none;
    // NaN has no place in an order, and std::sort needs a consistent one.
    if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
        return none;
    }
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double spread(const std::vector<double>& values) {
    double middle = median(values);
    // An empty list ends here too, as its median is NaN, before the iterators below are
    // dereferenced.
    if (std::isnan(middle) || middle == 0) return std::numeric_limits<double>::quiet_NaN();
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return (*high - *low) / middle;
}

std::string fixed(double value, int decimals) {
    if (std::isnan(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string micros(double seconds) {
    double us = seconds * 1e6;
    // 0.00005 s gives "50.0", 0.00025 s gives "250".
    return fixed(us, std::fabs(us) < 100 ? 1 : 0);
}

std::string millis(double seconds) {
    return fixed(seconds * 1e3, 1);
}

}  // namespace tolvandrick::bench
