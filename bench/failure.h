#pragma once
// A measurement that cannot go on (a screen that never came, a program that would not start):
// thrown up to main, so that every program started is ended and every temporary folder and
// Wine prefix removed on the way.

#include <stdexcept>
#include <string>

namespace tolvandrick::bench {

struct BenchFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& what) {
    throw BenchFailure(what);
}

}  // namespace tolvandrick::bench
