// Writing the code file and storing it: the completion question, the save-location menu, and
// the working directory's Codes.Txt deleted only once its copy is known to be elsewhere.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "core/texts.h"
#include "interpreter_sim.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::string>;
using Rows = std::vector<std::string>;

const Commands kStore = {
    "md \"%userprofile%\\Application Data\\Vantoq\"",
    "md \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
    "copy Codes.Txt \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
    "dir >Path.Txt \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
    "del Path.Txt",
};

class CodeFile : public OutlineFixture {
  protected:
    void SetUp() override {
        OutlineFixture::SetUp();
        // The user's editor adds a line at every opening.
        sim.editor = [](const fs::path& file) {
            std::ofstream(file, std::ios::binary | std::ios::app) << "Root\r\n";
        };
    }
    const Rows kQuestion = {std::string(text::kCodeDoneQuestion),
                            std::string(text::kCodeDoneChoices)};
    const Rows kSaveMenu = {std::string(text::kSaveQuestion), std::string(text::kSaveChoices)};
    const Rows kDone = {std::string(text::kDoneAnyKey)};
    const Rows kDoneKept = {std::string(text::kDoneAnyKey), std::string(text::kCodeFileKept)};
};

TEST_F(CodeFile, QuestionRedrawsReopensOrEmptiesAndChoiceOneKeepsTheFileHere) {
    std::vector<std::string> seenByEditor;
    sim.editor = [&](const fs::path& file) {
        seenByEditor.push_back(readBytes(file));
        std::ofstream(file, std::ios::binary | std::ios::app) << "Root\r\n";
    };
    terminal.type(
        "x213"
        "91"
        "k");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    EXPECT_EQ(starter.commands(),
              (Commands{"start Codes.txt", "start Codes.txt", "start Codes.txt"}));
    // Created empty, opened again as saved, and emptied by "1".
    EXPECT_EQ(seenByEditor, (std::vector<std::string>{"", "Root\r\n", ""}));
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
    const auto& screens = terminal.screensAtKeys();
    ASSERT_EQ(screens.size(), 7u);
    for (int i = 0; i < 4; ++i) expectScreen(screens[i], kQuestion, 1, 3);
    expectScreen(screens[4], kSaveMenu, 21, 1);
    expectScreen(screens[5], kSaveMenu, 21, 1);
    expectScreen(screens[6], kDone, 1, 2);
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

// A Codes.Txt this run did not write is the user's: it is opened as it is, and only the user's
// own "1" empties it. A link of that name is replaced then; what it led to stays.
TEST_F(CodeFile, ACodeFileOfTheUsersIsOpenedAsItIs) {
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to the user's outline" : "the user's outline");
        writeBytes("outline.txt", "Mine\r\n");
        if (link) {
            fs::create_symlink("outline.txt", "Codes.Txt");
        } else {
            writeBytes("Codes.Txt", "Mine\r\n");
        }
        std::vector<std::string> seenByEditor;
        sim.editor = [&](const fs::path& file) { seenByEditor.push_back(readBytes(file)); };
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("131k");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        EXPECT_EQ(seenByEditor, (std::vector<std::string>{"Mine\r\n", ""}));
        EXPECT_EQ(readBytes("Codes.Txt"), "");
        EXPECT_FALSE(fs::is_symlink("Codes.Txt"));
        EXPECT_EQ(readBytes("outline.txt"), "Mine\r\n");
        fs::remove("Codes.Txt");
        fs::remove("outline.txt");
    }
}

TEST_F(CodeFile, DataDirectoryGetsTheCopyAndTheWorkingFileGoes) {
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "replacing an earlier copy" : "first copy");
        if (earlier) writeBytes(dataDir() / "Codes.Txt", "older\r\n");
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("32k");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        Commands expected = {"start Codes.txt"};
        expected.insert(expected.end(), kStore.begin(), kStore.end());
        expected.push_back("del Codes.Txt");
        EXPECT_EQ(itsStarter.commands(), expected);
        EXPECT_EQ(readBytes(dataDir() / "Codes.Txt"), "Root\r\n");
        EXPECT_TRUE(workFiles().empty());
        expectScreen(screen.screensAtKeys().back(), kDone, 1, 2);
    }
}

// The code file kept for the user is the user's from then on: the next "2" opens it as it is,
// and the farewell leaves it.
TEST_F(CodeFile, ACopyThatDidNotArriveLeavesTheFileAndSaysSo) {
    sim.copiesFail = true;
    terminal.type(
        "32k"
        "31k"
        "x");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    Commands expected = {"start Codes.txt"};
    expected.insert(expected.end(), kStore.begin(), kStore.end());
    EXPECT_EQ(starter.commands(), expected);
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
    expectScreen(terminal.screensAtKeys().back(), kDoneKept, 1, 3);

    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\nRoot\r\n");  // not emptied: one more line
    EXPECT_EQ(run([&] { program.DOUTING(""); }), 0);
    expected.push_back("start Codes.txt");
    EXPECT_EQ(starter.commands(), expected);  // no clean-up
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\nRoot\r\n");
}

// Storing lists the target into Path.Txt: a Path.Txt of the user's stays, nothing is stored,
// and the code file stays the user's.
TEST_F(CodeFile, APathTxtOfTheUsersKeepsTheCodeFileHere) {
    writeBytes("Path.Txt", "the user's paths\r\n");
    terminal.type(
        "3"
        "2k"
        "x");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    EXPECT_EQ(starter.commands(), Commands{"start Codes.txt"});
    expectScreen(terminal.screensAtKeys().back(),
                 {"此文件夹中已有另一个 Path.Txt，未作改动，请按任意键返回主面板"}, 1, 2);
    EXPECT_EQ(run([&] { program.DOUTING(""); }), 0);
    EXPECT_EQ(starter.commands(), Commands{"start Codes.txt"});
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
    EXPECT_EQ(readBytes("Path.Txt"), "the user's paths\r\n");
}

// A copy that failed over a Codes.Txt stored before: the listing shows a file of that name, but
// not of this one's size or time, so the working directory's code file stays.
TEST_F(CodeFile, AnOlderStoredCopyDoesNotPassForTheNewOne) {
    sim.copiesFail = true;
    for (bool sameSize : {false, true}) {
        SCOPED_TRACE(sameSize ? "of the same size, an hour older" : "of another size");
        const fs::path stored = dataDir() / "Codes.Txt";
        fs::create_directories(dataDir());
        writeBytes(stored, sameSize ? "Olde\r\n" : "older text\r\n");
        fs::last_write_time(stored, fs::file_time_type::clock::now() - std::chrono::hours(1));
        const std::string before = readBytes(stored);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("32k");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        Commands expected = {"start Codes.txt"};
        expected.insert(expected.end(), kStore.begin(), kStore.end());
        EXPECT_EQ(itsStarter.commands(), expected);
        EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
        EXPECT_EQ(readBytes(stored), before);
        expectScreen(screen.screensAtKeys().back(), kDoneKept, 1, 3);
        fs::remove("Codes.Txt");  // kept for the user: the next case's run would open it
    }
}

TEST_F(CodeFile, FolderOfTheUsersOwn) {
    struct Case {
        const char* label;
        std::string typed, copy, listed;  // listed: the dir command, empty when none runs
        bool arrived;
    };
    const std::string base = home.string();
    fs::create_directories(home / "My Docs");
    fs::create_directories(home / "100%");
    const std::string longName = base + "/" + std::string(240 - base.size(), 'n');
    const Case cases[] = {
        {"dragged onto a console window", "\"" + base + "/My Docs\"",
         "copy Codes.Txt \"" + base + "/My Docs\"", "dir >Path.Txt \"" + base + "/My Docs\"", true},
        {"dragged in a terminal", "'" + base + "/My Docs' ",
         "copy Codes.Txt \"" + base + "/My Docs\"", "dir >Path.Txt \"" + base + "/My Docs\"", true},
        {"a percent sign", base + "/100%", "copy Codes.Txt \"" + base + "/100%%\"",
         "dir >Path.Txt \"" + base + "/100%%\"", true},
        {"a folder that is not there", base + "/nope", "copy Codes.Txt \"" + base + "/nope\"",
         "dir >Path.Txt \"" + base + "/nope\"", false},
        {"a parent that is not there", base + "/a/b", "copy Codes.Txt \"" + base + "/a/b\"",
         "dir >Path.Txt \"" + base + "/a/b\"", false},
        // The interpreter would read a lead byte and the closing quote as one character; the
        // line input keeps no lead byte without its second byte.
        {"a lone lead byte at the end", base + "/x\xE8", "copy Codes.Txt \"" + base + "/x\"",
         "dir >Path.Txt \"" + base + "/x\"", false},
        {"an empty line", "", "copy Codes.Txt \"\"", "", false},
        {"the working directory", ".", "copy Codes.Txt \".\"", "", false},
        {"the code file itself", "Codes.Txt", "copy Codes.Txt \"Codes.Txt\"", "", false},
        {"a name the command cuts", longName, ("copy Codes.Txt \"" + longName).substr(0, 255), "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("33" + c.typed + "\rk");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        Commands expected = {"start Codes.txt", c.copy};
        if (!c.listed.empty()) {
            expected.push_back(c.listed);
            expected.push_back("del Path.Txt");
        }
        if (c.arrived) expected.push_back("del Codes.Txt");
        EXPECT_EQ(itsStarter.commands(), expected);
        const auto& screens = screen.screensAtKeys();
        ASSERT_GE(screens.size(), 4u);
        expectScreen(screens[2],
                     {std::string(text::kCustomWarning), std::string(text::kCustomPrompt)}, 29, 2);
        expectScreen(screens.back(), c.arrived ? kDone : kDoneKept, 1, c.arrived ? 2 : 3);
        EXPECT_EQ(fs::exists("Codes.Txt"), !c.arrived);
        fs::remove("Codes.Txt");
    }
    EXPECT_EQ(readBytes(home / "My Docs" / "Codes.Txt"), "Root\r\n");
    EXPECT_EQ(readBytes(home / "100%" / "Codes.Txt"), "Root\r\n");
}

TEST_F(CodeFile, ACodeFileThatCannotBeCreatedIsARuntimeError) {
    fs::create_directory("Codes.Txt");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), 5);
    EXPECT_EQ(exitReport.substr(0, 16), "Runtime error 5\r");
    EXPECT_TRUE(starter.runs().empty());
}

TEST_F(CodeFile, AReadOnlyCodeFileEmptiedIsARuntimeError) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to a read-only file; a folder stands for it";
    writeBytes("Codes.Txt", "Mine\r\n");
    fs::permissions("Codes.Txt", fs::perms::owner_read);
    terminal.type("1");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), 5);
    EXPECT_EQ(starter.runs().size(), 1u);  // opened as it was; "1" cannot empty it
    EXPECT_EQ(readBytes("Codes.Txt"), "Mine\r\nRoot\r\n");
}

}  // namespace
}  // namespace tolvandrick::testing
