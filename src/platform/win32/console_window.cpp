/*
 * Decides from its two arguments alone, without asking the system anything.
 */
#include "platform/win32/console_window.h"

namespace tolvandrick::win32 {

bool waitsBeforeWindowCloses(std::uint32_t processesOnConsole, bool endsOnReport) {
    return endsOnReport && processesOnConsole == 1;
}

}  // namespace tolvandrick::win32
