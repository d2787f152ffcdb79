#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_screens.h"
#include "support/program_fixture.h"

namespace tolvandrick::testing {
namespace {

const std::vector<std::string> kConfirmation = {"是否强制卸载该软件？", "[1]:是   [0]:否"};

const std::vector<std::string> kRemoval = {
    R"(md "%userprofile%\Application Data\Vantoq")",
    R"(md "%userprofile%\Application Data\Vantoq\Tolvandrick")",
    R"(rd /s /q "%userprofile%\application data\Vantoq\Tolvandrick")",
};

using RecordRemoval = ProgramFixture;

TEST_F(RecordRemoval, OtherKeysRedrawTheQuestionAndNoReturnsWithNothingRun) {
    terminal.type("29a\r\x1b ");
    terminal.extended(59);  // F1: two codes, two redraws
    terminal.type("0");
    EXPECT_EQ(run([&] { program.recordRemoval(); }), std::nullopt);

    EXPECT_TRUE(starter.runs().empty());
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), 8u);
    for (const auto& screen : screens) expectScreen(screen, kConfirmation, 21, 1);
    EXPECT_EQ(terminal.clears(), 6 + 2 + 1);
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(RecordRemoval, YesFromTheMenuRemovesTheDataDirectoryThenSaysFarewell) {
    terminal.type(" 4x1x");
    EXPECT_EQ(run([&] { program.main(true); }), 0);
    EXPECT_EQ(exitReport, "");

    EXPECT_EQ(starter.commands(), joined(kStartUpCommands, kRemoval));
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), 5u);
    expectMenu(screens[1]);
    expectScreen(screens[2], kConfirmation, 21, 1);
    expectScreen(screens[3], kConfirmation, 21, 1);
    expectFarewell(screens[4], kRecordsShredded);
}

}  // namespace
}  // namespace tolvandrick::testing
