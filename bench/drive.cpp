#include "drive.h"

#include "failure.h"
#include "processes.h"
#include "screen_texts.h"

namespace tolvandrick::bench::drive {

using namespace screen;

void step(PtyProgram& p, const std::string& keys, const char* screen, double screenWait) {
    p.send(keys);
    if (!p.waitFor(screen, screenWait)) {
        fail(std::string("no screen \"") + screen + "\" after the keys:\n" + p.tail());
    }
}

void startUp(PtyProgram& p, double screenWait) {
    if (!p.waitFor(kStartUp, screenWait)) fail("no start-up screen:\n" + p.tail());
}

void toLocationPrompt(PtyProgram& p, double screenWait) {
    step(p, " ", kMainMenu, screenWait);
    step(p, "3", kLocations, screenWait);
    step(p, "2", kLocationPrompt, screenWait);
}

void completion(PtyProgram& p, double buildWait) {
    if (p.waitForEither(kDone, {kNotFound, kStopped}, buildWait) != 1) {
        fail("no completion line:\n" + p.tail());
    }
}

Left leave(PtyProgram& p, double screenWait) {
    step(p, " ", kMainMenu, screenWait);
    step(p, "0", kFarewell, screenWait);
    Left left;
    // The kernel's high-water mark of the program's own address space (a child's rusage would
    // count the size of the bench at the fork as well).
    left.peakKiB = statusValue(p.pid(), "VmHWM:");
    p.send("x");
    left.exitStatus = p.waitForExit();
    return left;
}

}  // namespace tolvandrick::bench::drive
