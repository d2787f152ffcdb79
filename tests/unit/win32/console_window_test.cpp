#include "platform/win32/console_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tolvandrick::win32 {
namespace {

TEST(ConsoleWindow, WaitsOnlyWhenAReportEndsAProgramAloneOnItsConsole) {
    struct Case {
        std::uint32_t processes;  // on the console, as GetConsoleProcessList counts them
        bool report;
        bool waits;
    };
    const std::vector<Case> cases = {
        {1, true, true},    // a double-click in Explorer: the window closes with the program
        {1, false, false},  // the farewell has had its key already
        {2, true, false},   // started from cmd.exe, whose window stays
        {3, true, false},   // a batch file's cmd.exe and the shell behind it
        {0, true, false},   // no console to wait in
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waitsBeforeWindowCloses(c.processes, c.report), c.waits)
            << c.processes << " processes, report " << c.report;
    }
}

}  // namespace
}  // namespace tolvandrick::win32
