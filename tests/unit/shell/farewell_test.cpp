#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/update_page.h"
#include "shell_screens.h"
#include "support/program_fixture.h"

namespace tolvandrick::testing {
namespace {

const std::string kOpenUpdatePage = "explorer \"" + std::string(kUpdatePage) + "\"";

using Farewell = ProgramFixture;

TEST_F(Farewell, ShowsTheMessageRowOnlyWhenThereIsOne) {
    for (std::string message : {"", kRecordsShredded.c_str(), "无法找到 Codes.Txt 记录文件！"}) {
        SCOPED_TRACE(message);
        VirtualTerminal screen;
        screen.type("x");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        EXPECT_EQ(run([&] { fresh.DOUTING(message); }), 0);
        EXPECT_EQ(exitReport, "");
        // This run wrote no working file: there is nothing to clean up.
        EXPECT_TRUE(itsStarter.commands().empty());
        EXPECT_EQ(screen.clears(), 1);
        ASSERT_EQ(screen.screensAtKeys().size(), 1u);
        EXPECT_SCREEN(screen.screensAtKeys()[0], farewellScreen(message));
        // No [Q]: the farewell is what stays on the console.
        EXPECT_SCREEN(screen.screen(), farewellScreen(message));
    }
}

// The clean-up deletes the working files this run wrote, and only those that are still files
// of its own kind: a user's files of working names stay, and so does a folder or a link that
// took the place of one of the run's files.
TEST_F(Farewell, CleansUpOnlyTheFilesThisRunWrote) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        std::function<void()> afterwards;  // to the working folder, once the run wrote its files
        Cp936Lines cleanUp;
    };
    const std::vector<Case> cases = {
        {"the run's tutorial and code file", [] {}, {"del Codes.Txt Learn.Txt"}},
        {"the tutorial replaced by a folder",
         [] {
             fs::remove("Learn.Txt");
             fs::create_directory("Learn.Txt");
             writeBytes("Learn.Txt/notes.txt", "mine");
         },
         {"del Codes.Txt"}},
        {"both replaced by links",
         [] {
             for (const char* name : {"Learn.Txt", "Codes.Txt"}) {
                 fs::remove(name);
                 fs::create_symlink("mine.txt", name);
             }
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* name : {"new.txt", "new.bat", "path.txt", "fixit.bat", "mine.txt"}) {
            writeBytes(name, "the user's\r\n");
        }
        VirtualTerminal screen;
        // The tutorial; then the code file, kept in the working folder; then the farewell.
        screen.type("31kx");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        fresh.STUDY();
        fresh.codeFileEditing();
        c.afterwards();
        EXPECT_EQ(run([&] { fresh.DOUTING(""); }), 0);
        auto commands = itsStarter.commands();
        ASSERT_GE(commands.size(), 2u);
        commands.erase(commands.begin(), commands.begin() + 2);  // the two start commands
        EXPECT_EQ(commands, c.cleanUp);
        for (const char* name : {"new.txt", "new.bat", "path.txt", "fixit.bat", "mine.txt"}) {
            EXPECT_EQ(readBytes(name), "the user's\r\n") << name;
        }
        fs::remove_all("Learn.Txt");
        fs::remove_all("Codes.Txt");
    }
}

// A code file or a tutorial of the user's beside the program's, in another letter case (a
// case-sensitive disk holds both), or of the program's names and holding what the user wrote
// (one byte is enough): the clean-up deletes only the program's, by the name the disk spells it
// with, and the farewell says where the user's code file stays.
TEST_F(Farewell, LeavesTheUsersCodeFileAndTutorialBesideTheProgramsOwn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        std::function<void()> arrange;  // once the run wrote its tutorial and code file
        Cp936Lines cleanUp;
        std::vector<std::pair<std::string, std::string>> staying;  // name, bytes
        std::string kept;  // the code file the farewell names
    };
    const std::string here = workDir.string() + "/";
    const std::vector<Case> cases = {
        {"the user's codes.txt and learn.txt beside the program's",
         [] {
             writeBytes("codes.txt", "R");
             writeBytes("learn.txt", "my notes\r\n");
         },
         {"del Codes.Txt Learn.Txt"},
         {{"codes.txt", "R"}, {"learn.txt", "my notes\r\n"}},
         here + "codes.txt"},
        {"one byte written into the run's code file",
         [] { writeBytes("Codes.Txt", "R"); },
         {"del Learn.Txt"},
         {{"Codes.Txt", "R"}},
         here + "Codes.Txt"},
        {"a line written into the run's tutorial",
         [] {
             const std::string tutorial = readBytes("Learn.Txt");
             writeBytes("Learn.Txt", tutorial + "mine\r\n");
         },
         {"del Codes.Txt"},
         {},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VirtualTerminal screen;
        screen.type("31kx");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        fresh.STUDY();
        fresh.codeFileEditing();
        const std::string tutorial = readBytes("Learn.Txt");
        c.arrange();
        const std::string learn = readBytes("Learn.Txt");
        EXPECT_EQ(run([&] { fresh.DOUTING(""); }), 0);
        auto commands = itsStarter.commands();
        ASSERT_GE(commands.size(), 2u);
        commands.erase(commands.begin(), commands.begin() + 2);
        EXPECT_EQ(commands, c.cleanUp);
        for (const auto& [name, bytes] : c.staying) EXPECT_EQ(readBytes(name), bytes) << name;
        if (learn != tutorial) {
            EXPECT_EQ(readBytes("Learn.Txt"), learn);
        }
        EXPECT_SCREEN(screen.screensAtKeys().back(), farewellScreen("", c.kept));
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    }
}

struct KeyCase {
    const char* label;
    KeyEvent key;
    bool opensUpdatePage;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.label;
}

class FarewellKey : public ProgramFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FarewellKey, EndsWithStatusZeroAndOpensThePageOnlyForQ) {
    const auto& c = GetParam();
    terminal.press(c.key);
    EXPECT_EQ(run([&] { program.DOUTING(""); }), 0);
    EXPECT_EQ(exitReport, "");
    Cp936Lines expected;
    if (c.opensUpdatePage) expected.push_back(kOpenUpdatePage);
    EXPECT_EQ(starter.commands(), expected);
    if (c.opensUpdatePage) {
        // The page's command cleared it; the farewell is written again, with the address.
        Cp936Lines rows(kFarewellRows.begin(), kFarewellRows.end() - 1);
        rows.push_back("升级网址：https://tolvandrick.example/update");
        EXPECT_SCREEN(terminal.screen(), rows, 1, 5);
    } else {
        EXPECT_SCREEN(terminal.screen(), farewellScreen(""));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FarewellKey,
    ::testing::Values(KeyCase{"q", KeyEvent::ofChar('q'), true},
                      KeyCase{"Q", KeyEvent::ofChar('Q'), true},
                      KeyCase{"x", KeyEvent::ofChar('x'), false},
                      KeyCase{"digit_0", KeyEvent::ofChar('0'), false},
                      KeyCase{"Enter", KeyEvent::ofChar('\r'), false},
                      KeyCase{"Esc", KeyEvent::ofChar(27), false},
                      // "Q" and "q" with the top bit set: only a through z are folded.
                      KeyCase{"byte_D1", KeyEvent::ofChar(0xD1), false},
                      KeyCase{"byte_F1", KeyEvent::ofChar(0xF1), false},
                      KeyCase{"AltQ", KeyEvent::ofExtended(16), false},
                      // The second codes of these are those of "Q" and "q"; never read.
                      KeyCase{"PageDown", KeyEvent::ofExtended(81), false},
                      KeyCase{"AltF10", KeyEvent::ofExtended(113), false}),
    ByLabel());

// The address goes into a command line between double quotes; anything the interpreter acts
// on inside or beside them would change what the command does.
TEST(UpdatePage, IsAPlainWebAddress) {
    EXPECT_EQ(kUpdatePage.substr(0, 8), "https://");
    for (char c : kUpdatePage) {
        EXPECT_TRUE(c > ' ' && c < 127) << int(c);
        EXPECT_EQ(std::string("\"%^&|<>").find(c), std::string::npos) << c;
    }
}

}  // namespace
}  // namespace tolvandrick::testing
