#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_record.h"
#include "shell_screens.h"
#include "support/program_fixture.h"
#include "support/record_entries.h"

namespace tolvandrick::testing {
namespace {

const Cp936Lines kStartUpRows = {
    "软件版本：1.0.1.0 二周年特别版",
    "软件更新处：",
    "  ①精简软件，携带更小巧；",
    "  ②优化初始，变中文界面；",
    "  ③修复代码地址读取错误；",
    "  ④修复代码创文件夹错误；",
    "  ⑤修复默认代码查找错误；",
    "  ⑥修复Quessel官网网址错误；",
    "  ⑦增强使用后无记录残留；",
    "  ⑧新增绿色卸载软件项目；",
    "请按任意键继续...",
};

KeyEvent key(char c) {
    return KeyEvent::ofChar(static_cast<std::uint8_t>(c));
}
KeyEvent ext(std::uint8_t code) {
    return KeyEvent::ofExtended(code);
}

// Codes the program reads for these key presses: a key without a character gives two.
int codesOf(const std::vector<KeyEvent>& keys) {
    int codes = 0;
    for (KeyEvent k : keys) codes += k.isExtended() ? 2 : 1;
    return codes;
}

class StartUpAndMenu : public ProgramFixture {
  protected:
    void press(const std::vector<KeyEvent>& keys) {
        for (KeyEvent k : keys) terminal.press(k);
    }
    // Every entry of the working folder with its bytes, to see that nothing changed.
    static std::string folderState() {
        std::string state;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            state += entry.path().filename().string() + "=" +
                     (entry.is_regular_file() ? readBytes(entry.path()) : "-") + "\n";
        }
        return state;
    }
    std::optional<int> runMain() {
        return run([&] { program.main(true); });
    }
    void expectEveryCellInAttribute15() {
        for (int row = 1; row <= VirtualTerminal::kRows; ++row) {
            for (int column = 1; column <= VirtualTerminal::kColumns; ++column) {
                ASSERT_EQ(terminal.attributeAt(column, row), 15) << column << "," << row;
            }
        }
    }
};

TEST_F(StartUpAndMenu, AttributeBecomesBrightWhiteOnBlackWhateverItWas) {
    for (std::uint8_t before : {0x00, 0x07, 0x0F, 0x1E, 0x70, 0x80, 0x8F, 0xF0, 0xFF}) {
        SCOPED_TRACE(before);
        VirtualTerminal screen;
        screen.setAttribute(before);
        screen.type(" ");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        EXPECT_FALSE(run([&] { fresh.INITIAL(); }).has_value());
        EXPECT_EQ(screen.attribute(), 15);
        // The commands' clears already use it, so no cell keeps the old attribute.
        for (int row = 1; row <= VirtualTerminal::kRows; ++row) {
            EXPECT_EQ(screen.attributeAt(1, row), 15);
            EXPECT_EQ(screen.attributeAt(VirtualTerminal::kColumns, row), 15);
        }
    }
}

TEST_F(StartUpAndMenu, StartUpRunsItsCommandsThenShowsTheNotesUntilAKey) {
    std::vector<std::size_t> keysReadAtRun;
    starter.onRun([&](const ChildRun&) {
        keysReadAtRun.push_back(terminal.screensAtKeys().size());
        terminal.write("what the command printed\r\n");
    });
    terminal.type(" 0x");
    EXPECT_EQ(runMain(), 0);

    // No working file written, so no clean-up.
    EXPECT_EQ(starter.commands(), kStartUpCommands);
    EXPECT_EQ(starter.commands()[2].size(), 55u);
    // All three before the first key.
    EXPECT_EQ(keysReadAtRun, (std::vector<std::size_t>{0, 0, 0}));

    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_SCREEN(screens[0], kStartUpRows, 18, 11);
    EXPECT_SCREEN(screens[1], kMainMenu);
    EXPECT_SCREEN(screens[2], farewellScreen(""));
    expectEveryCellInAttribute15();
}

struct KeysCase {
    const char* label;
    std::vector<KeyEvent> keys;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.label;
}

class RejectedMenuKeys : public StartUpAndMenu, public ::testing::WithParamInterface<KeysCase> {};

// Each rejected code redraws the menu on a cleared screen; nothing runs.
TEST_P(RejectedMenuKeys, RedrawTheSameMenuOncePerCode) {
    const auto& keys = GetParam().keys;
    terminal.type(" ");
    press(keys);
    terminal.type("0x");
    EXPECT_EQ(runMain(), 0);

    EXPECT_EQ(starter.commands(), kStartUpCommands);
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), keys.size() + 3);
    for (std::size_t i = 1; i + 1 < screens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_SCREEN(screens[i], kMainMenu);
    }
    EXPECT_SCREEN(screens.back(), farewellScreen(""));
    // Two clears for each of the three start-up commands, one a menu pass (the second code of
    // a key without a character is a menu key of its own), one for the farewell, which has no
    // clean-up to run.
    const int menuPasses = codesOf(keys) + 1;
    EXPECT_EQ(terminal.clears(), 2 * 3 + menuPasses + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RejectedMenuKeys,
    ::testing::Values(KeysCase{"digits 5 to 9", {key('5'), key('6'), key('7'), key('8'), key('9')}},
                      KeysCase{"letters", {key('a'), key('Q'), key('z')}},
                      KeysCase{"Enter Esc Backspace blank",
                               {key('\r'), key('\x1b'), key('\b'), key(' ')}},
                      KeysCase{"half of a Chinese character", {key('\xD6'), key('\xD0')}},
                      KeysCase{"F1", {ext(59)}}, KeysCase{"cursor up then 7", {ext(72), key('7')}},
                      KeysCase{"Alt-F10 whose code is q", {ext(113)}}),
    ByLabel());

struct StartUpKeyCase {
    const char* label;
    std::uint8_t code;  // of a key without a character, pressed at the start-up screen
    std::string keysAfter;
    Cp936Lines commandsAfterStartUp;
    std::size_t screensShown;  // at key reads, the start-up screen and the farewell included
};

void PrintTo(const StartUpKeyCase& c, std::ostream* os) {
    *os << c.label;
}

class KeyWithoutCharacterAtStartUp : public StartUpAndMenu,
                                     public ::testing::WithParamInterface<StartUpKeyCase> {};

// Its first code ends the wait; its second is the first menu key.
TEST_P(KeyWithoutCharacterAtStartUp, GivesItsSecondCodeToTheMenu) {
    const auto& c = GetParam();
    terminal.extended(c.code);
    terminal.type(c.keysAfter);
    EXPECT_EQ(runMain(), 0);
    EXPECT_EQ(starter.commands(), joined(kStartUpCommands, c.commandsAfterStartUp));
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), c.screensShown);
    EXPECT_SCREEN(screens.front(), kStartUpRows, 18, 11);
    EXPECT_SCREEN(screens.back(), farewellScreen(""));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWithoutCharacterAtStartUp,
    ::testing::Values(
        // Alt-B is 48, the code of "0": straight to the farewell, no menu shown.
        StartUpKeyCase{"AltB_is_0", 48, "x", {}, 2},
        // Alt-N is 49, "1": the tutorial, then the menu takes the "0".
        StartUpKeyCase{"AltN_is_1", 49, "0x", {"start learn.txt", kTutorialCleanUp}, 3},
        StartUpKeyCase{"F1_is_rejected", 59, "0x", {}, 3}),
    ByLabel());

struct ItemCase {
    const char* label;
    std::vector<KeyEvent> keys;  // from the menu key to the item's last key
    Cp936Lines commands;         // the farewell's clean-up included
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.label;
}

class ItemsThatReturn : public StartUpAndMenu, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemsThatReturn, LeaveAFreshMenu) {
    const auto& c = GetParam();
    starter.onRun([&](const ChildRun&) { terminal.write("left on the screen"); });
    terminal.type(" ");
    press(c.keys);
    terminal.type("0x");
    EXPECT_EQ(runMain(), 0);

    EXPECT_EQ(starter.commands(), joined(kStartUpCommands, c.commands));
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), c.keys.size() + 3);
    EXPECT_SCREEN(screens[1], kMainMenu);
    EXPECT_SCREEN(screens[c.keys.size() + 1], kMainMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemsThatReturn,
    ::testing::Values(
        ItemCase{"tutorial", {key('1')}, {"start learn.txt", kTutorialCleanUp}},
        ItemCase{"tutorial_twice",
                 {key('1'), key('1')},
                 {"start learn.txt", "start learn.txt", kTutorialCleanUp}},
        ItemCase{"tutorial_by_AltN", {ext(49)}, {"start learn.txt", kTutorialCleanUp}},
        ItemCase{"removal_declined", {key('4'), key('0')}, {}},
        ItemCase{"removal_declined_after_a_stray_key", {key('4'), key('7'), key('0')}, {}}),
    ByLabel());

// The program does not start in a folder another copy runs in, nor where an Open.bat is not one
// of its own: one row says so and what to do, a key ends the program with status 1, and nothing
// is written or run.
TEST_F(StartUpAndMenu, AFolderItWouldShareIsLeftAsItIs) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        bool claimed;
        std::function<void()> arrange;
        std::string row;
    };
    const auto openBatRow = [this](const std::string& spelled) {
        return "已有另一个 " + (workDir / spelled).string() +
               "，请将它改名或移走，或在其他文件夹中运行本软件，按任意键退出";
    };
    const std::string ours = "@echo off\r\ntitle x\r\ndel Open.bat\r\n";
    const std::string me = std::to_string(hostThisProcess().id);
    const std::vector<Case> cases = {
        {"another copy runs here", false, [] {},
         "另一个本软件正在此文件夹中运行，请先将它退出；找不到它的窗口时，可用 ps 找到 "
         "tolvandrick 并将它结束，然后重试，按任意键退出"},
        // As a copy whose terminal or window went without ending it: the record names it.
        {"another copy that the record names", false,
         [] {
             record::Entry runner = entryHere(record::Kind::kRunnersBatch, "Open.bat");
             runner.owner = hostThisProcess();
             leaveInRecord({runner});
         },
         "另一个本软件（进程号 " + me +
             "）正在此文件夹中运行，请先将它退出；找不到它的窗口时，可运行 kill " + me +
             " 将它结束，然后重试，按任意键退出"},
        {"the user's Open.bat", true, [] { writeBytes("Open.bat", "@echo off\r\nrem mine\r\n"); },
         openBatRow("Open.bat")},
        {"open.bat in small letters", true, [] { writeBytes("open.bat", "start mine.txt\r\n"); },
         openBatRow("open.bat")},
        // No record says the program made it: its shape proves nothing.
        {"the runner's shape, with no record of it", true, [&] { writeBytes("Open.bat", ours); },
         openBatRow("Open.bat")},
        {"the runner's with a line more", true,
         [&] {
             writeBytes("Open.bat", ours + "echo mine\r\n");
             leaveInRecord({entryHere(record::Kind::kRunnersBatch, "Open.bat")});
         },
         openBatRow("Open.bat")},
        {"a folder", true, [] { fs::create_directory("Open.bat"); }, openBatRow("Open.bat")},
        {"a link to a batch file of the runner's shape", true,
         [&] {
             writeBytes("mine.bat", ours);
             fs::create_symlink("mine.bat", "Open.bat");
             leaveInRecord({entryHere(record::Kind::kRunnersBatch, "Open.bat")});
         },
         openBatRow("Open.bat")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        const std::string before = folderState();
        VirtualTerminal screen;
        screen.type("x");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        EXPECT_EQ(run([&] { fresh.main(c.claimed); }), 1);
        EXPECT_TRUE(itsStarter.runs().empty());
        ASSERT_EQ(screen.screensAtKeys().size(), 1u);
        EXPECT_SCREEN(screen.screensAtKeys()[0], onlyRow(c.row));
        EXPECT_EQ(folderState(), before);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        fs::remove_all(recordFolder());
    }

    // The runner's own file, left by a run that ended before its command did, or cut by a kill
    // or a full disk while it was written (the record holds it as being made); or one that holds
    // nothing: written anew.
    const std::pair<std::string, bool> leftovers[] = {{ours, true},
                                                      {ours.substr(0, ours.size() - 5), true},
                                                      {"@echo off\r\nmd \"A", true},
                                                      {std::string(), false}};
    for (const auto& [leftover, recorded] : leftovers) {
        SCOPED_TRACE(leftover);
        writeBytes("Open.bat", leftover);
        if (recorded) leaveInRecord({entryHere(record::Kind::kRunnersBatch, "Open.bat")});
        VirtualTerminal screen;
        screen.type(" 0x");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        EXPECT_EQ(run([&] { fresh.main(true); }), 0);
        EXPECT_EQ(itsStarter.commands(), kStartUpCommands);
    }
}

}  // namespace
}  // namespace tolvandrick::testing
