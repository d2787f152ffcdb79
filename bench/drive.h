#pragma once
// The program driven on its terminal as a user drives it, the same way for the native build and
// for the Windows build under Wine: to the location prompt of a build, through the build to its
// completion line, and out through the farewell. A screen that does not come in the time given
// fails the measurement, with the last screens.

#include <string>

#include "pseudo_terminal.h"

namespace tolvandrick::bench::drive {

// The keys, then the screen they lead to.
void step(PtyProgram& p, const std::string& keys, const char* screen, double screenWait);
// The start-up screen, the program's first.
void startUp(PtyProgram& p, double screenWait);
// From the start-up screen: the main menu, a build ("3"), a location typed in ("2").
void toLocationPrompt(PtyProgram& p, double screenWait);
// The build's completion line, after the location was given; a build that stopped or found no
// code file fails.
void completion(PtyProgram& p, double buildWait);

struct Left {
    long peakKiB = 0;  // the high-water mark of the program's own memory, at the farewell
    int exitStatus = -1;
};
// From a screen that any key leaves for the main menu: the farewell ("0"), then out.
Left leave(PtyProgram& p, double screenWait);

}  // namespace tolvandrick::bench::drive
