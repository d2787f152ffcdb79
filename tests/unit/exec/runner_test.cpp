/*
 * Drives RUN and EXE against a recording starter and a simulated terminal, then checks the command
 * line, the batch bytes and the screen left behind. RUN puts its command into Open.bat and starts
 * that file by name, while EXE starts a batch file that is already there. The starter logs failed
 * attempts as well as successful ones, so the size of its list counts tries.
 */
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tolvandrick {
namespace {

using testing::writeBytes;

using RunnerTest = testing::ProgramFixture;

TEST_F(RunnerTest, RunWritesThreeCrLfLinesAndStartsTheQuotedName) {
    // Text already on the screen makes the empty row below prove a clear.
    terminal.write("old screen");
    program.RUN("md \"Root\\A\"");
    ASSERT_EQ(starter.runs().size(), 1u);
    const auto& run = starter.runs()[0];
    EXPECT_EQ(run.commandLine, "\"Open.bat\"  ");
    EXPECT_EQ(run.batchBytes, "@echo off\r\nmd \"Root\\A\"\r\ndel Open.bat\r\n");
    EXPECT_EQ(terminal.clears(), 2);
    EXPECT_EQ(terminal.screen().row(1), "");
    EXPECT_EQ(terminal.cursor().column, 1);
    EXPECT_EQ(terminal.cursor().row, 1);
}

TEST_F(RunnerTest, EmptyCommandGivesAnEmptySecondLine) {
    program.RUN("");
    EXPECT_EQ(starter.runs()[0].batchBytes, "@echo off\r\n\r\ndel Open.bat\r\n");
}

TEST_F(RunnerTest, SecondRunWritesItsFileAfreshAndAStartThatNeverSucceedsLeavesItBehind) {
    starter.failToStart(-1);
    // The 200-byte command is far longer than the later "dir", so a file not truncated on
    // rewriting would show leftover bytes.
    program.RUN(std::string(200, 'a'));
    EXPECT_EQ(starter.runs().size(), 3u);  // tried three times, then the program goes on
    EXPECT_TRUE(std::filesystem::exists("Open.bat"));
    EXPECT_EQ(terminal.screen().row(1), "");
    starter.failToStart(0);
    program.RUN("dir");
    // Index 3 is the fourth attempt, after the three failed ones at 0 to 2.
    EXPECT_EQ(starter.runs()[3].batchBytes, "@echo off\r\ndir\r\ndel Open.bat\r\n");
}

TEST_F(RunnerTest, AStartThatFailsForAMomentIsTriedAgainAndTheCommandRunsOnce) {
    int ran = 0;
    starter.onRun([&](const testing::ChildRun&) { ++ran; });
    // Two failures and then a success give three attempts, but the handler counts one run.
    starter.failToStart(2);
    program.RUN("md \"Root\\A\"");
    EXPECT_EQ(starter.runs().size(), 3u);
    EXPECT_EQ(ran, 1);
    for (const auto& attempt : starter.runs()) EXPECT_EQ(attempt.commandLine, "\"Open.bat\"  ");
    EXPECT_FALSE(std::filesystem::exists("Open.bat"));
}

TEST_F(RunnerTest, ExeQuotesANameOnlyWhenItHasNoQuote) {
    writeBytes("Fixit.bat", "@echo off\r\n");
    writeBytes("odd name.bat", "@echo off\r\n");
    program.EXE("fixit.bat");
    program.EXE("\"odd name.bat\"");
    EXPECT_EQ(starter.runs()[0].commandLine, "\"fixit.bat\"  ");
    EXPECT_EQ(starter.runs()[1].commandLine, "\"odd name.bat\"  ");
}

TEST_F(RunnerTest, OpenBatThatCannotBeCreatedIsARuntimeError) {
    // A directory holding the name keeps the batch file from being opened for writing, even when
    // the tests run with full rights.
    std::filesystem::create_directory("Open.bat");
    auto status = run([&] { program.RUN("dir"); });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 5);
    EXPECT_TRUE(starter.runs().empty());
}

}  // namespace
}  // namespace tolvandrick
