#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell_screens.h"
#include "support/program_fixture.h"

namespace tolvandrick::testing {
namespace {

const Cp936Lines kConfirmation = {"是否强制卸载该软件？", "[1]:是   [0]:否"};

const Cp936Lines kRemoval = {
    R"(md "%userprofile%\Application Data\Vantoq")",
    R"(md "%userprofile%\Application Data\Vantoq\Tolvandrick")",
    R"(rd /s /q "%userprofile%\application data\Vantoq\Tolvandrick")",
};

// %userprofile% is the fixture's home folder, where the data directory is looked for after the
// commands ran.
class RecordRemoval : public ProgramFixture {
  protected:
    std::filesystem::path dataDir() const { return recordFolder(); }
};

TEST_F(RecordRemoval, OtherKeysRedrawTheQuestionAndNoReturnsWithNothingRun) {
    terminal.type("29a\r\x1b ");
    terminal.extended(59);  // F1: two codes, two redraws
    terminal.type("0");
    EXPECT_EQ(run([&] { program.recordRemoval(); }), std::nullopt);

    EXPECT_TRUE(starter.runs().empty());
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), 8u);
    for (const auto& screen : screens) EXPECT_SCREEN(screen, kConfirmation, 21, 1);
    EXPECT_EQ(terminal.clears(), 6 + 2 + 1);
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

// The record of the program's own files lies in the data directory and goes with it: the run
// does not write it again, to its very end.
TEST_F(RecordRemoval, YesFromTheMenuRemovesTheDataDirectoryThenSaysFarewell) {
    starter.onRun([&](const ChildRun& child) {
        if (child.command().rfind("rd ", 0) == 0) std::filesystem::remove_all(dataDir());
        std::filesystem::remove("Open.bat");
    });
    {
        VirtualTerminal screen;
        Console itsConsole{screen};
        Program fresh{itsConsole, starter};
        screen.type(" 4x1x");
        EXPECT_EQ(run([&] { fresh.main(true); }), 0);
        EXPECT_EQ(exitReport, "");
        EXPECT_EQ(starter.commands(), joined(kStartUpCommands, kRemoval));
        const auto& screens = screen.screensAtKeys();
        ASSERT_EQ(screens.size(), 5u);
        EXPECT_SCREEN(screens[1], kMainMenu);
        EXPECT_SCREEN(screens[2], kConfirmation, 21, 1);
        EXPECT_SCREEN(screens[3], kConfirmation, 21, 1);
        EXPECT_SCREEN(screens[4], farewellScreen(kRecordsShredded));
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir()));
}

// The farewell says the records are gone only when the disk shows that they are; otherwise it
// says where they are left.
TEST_F(RecordRemoval, TheFarewellSaysWhetherTheDataDirectoryIsGone) {
    for (bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "rd removed it" : "rd left it");
        std::filesystem::create_directories(dataDir());
        writeBytes(dataDir() / "Codes.Txt", "Root\r\n");
        RecordingStarter itsStarter;
        itsStarter.onRun([&](const ChildRun& child) {
            if (removed && child.command().rfind("rd ", 0) == 0) {
                std::filesystem::remove_all(dataDir());
            }
        });
        VirtualTerminal screen;
        Console itsConsole{screen};
        Program fresh{itsConsole, itsStarter};
        screen.type("1x");
        EXPECT_EQ(run([&] { fresh.recordRemoval(); }), 0);
        EXPECT_EQ(itsStarter.commands(), kRemoval);  // this run wrote no working file
        // Left, the message names the folder, in as many rows as it takes.
        EXPECT_SCREEN(screen.screensAtKeys().back(),
                      farewellScreen(removed ? kRecordsShredded
                                             : "系统记录未能删除，仍在：" + dataDir().string()));
        if (removed) continue;
        EXPECT_TRUE(std::filesystem::exists(dataDir() / "Codes.Txt"));
    }
}

}  // namespace
}  // namespace tolvandrick::testing
