#pragma once
// The native build measured: per folder against three floors, where the time goes, memory and
// start-up. Returns 0 unless a build left folders missing or ended badly.

#include "options.h"

namespace tolvandrick::bench {

class Reaper;

int runNativeBench(const Options& options, Reaper& reaper);

}  // namespace tolvandrick::bench
