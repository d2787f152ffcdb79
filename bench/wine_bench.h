#pragma once
// The Windows build measured under Wine: per folder against one "cmd /c exit" started from a
// batch loop in the same Wine, where the CPU goes, memory and start-up. Returns 0 unless a
// build left folders missing or ended badly.

#include "options.h"

namespace tolvandrick::bench {

class Reaper;

int runWineBench(const Options& options, Reaper& reaper);

}  // namespace tolvandrick::bench
