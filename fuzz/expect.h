#pragma once
// A broken invariant is a crash to libFuzzer: it keeps the input and shows what was broken.

#include <cstdio>
#include <cstdlib>

namespace tolvandrick::fuzz {

inline void expect(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

}  // namespace tolvandrick::fuzz
