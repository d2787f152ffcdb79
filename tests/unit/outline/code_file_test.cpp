// Writing the code file and storing it: the completion question, the save-location menu, and
// the working directory's Codes.Txt deleted only once its copy is known to be elsewhere.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "core/texts.h"
#include "interpreter_sim.h"
#include "support/unprivileged.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Commands = Cp936Lines;
using Rows = Cp936Lines;

const Commands kStore = {
    "md \"%userprofile%\\Application Data\\Vantoq\"",
    "md \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
    "copy Codes.Txt \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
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
    // The failure alone, no done line above it: its two rows as the window wraps it.
    const Rows kDoneKept = {std::string(text::kCodeFileKept.substr(0, 80)),
                            std::string(text::kCodeFileKept.substr(80))};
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
    for (int i = 0; i < 4; ++i) EXPECT_SCREEN(screens[i], kQuestion, 1, 3);
    EXPECT_SCREEN(screens[4], kSaveMenu, 21, 1);
    EXPECT_SCREEN(screens[5], kSaveMenu, 21, 1);
    EXPECT_SCREEN(screens[6], kDone, 1, 2);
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
        EXPECT_EQ(itsStarter.commands(),
                  joined({"start Codes.txt"}, joined(kStore, {"del Codes.Txt"})));
        EXPECT_EQ(readBytes(dataDir() / "Codes.Txt"), "Root\r\n");
        EXPECT_TRUE(workFiles().empty());
        EXPECT_SCREEN(screen.screensAtKeys().back(), kDone, 1, 2);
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
    EXPECT_SCREEN(terminal.screensAtKeys().back(), kDoneKept, 1, 3);

    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\nRoot\r\n");  // not emptied: one more line
    EXPECT_EQ(run([&] { program.DOUTING(""); }), 0);
    expected.push_back("start Codes.txt");
    EXPECT_EQ(starter.commands(), expected);  // no clean-up
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\nRoot\r\n");
}

// Storing asks nothing of a listing: a Path.Txt of the user's plays no part and stays.
TEST_F(CodeFile, APathTxtOfTheUsersPlaysNoPart) {
    writeBytes("Path.Txt", "the user's paths\r\n");
    terminal.type("32kx");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    EXPECT_EQ(starter.commands(), joined({"start Codes.txt"}, joined(kStore, {"del Codes.Txt"})));
    EXPECT_SCREEN(terminal.screensAtKeys().back(), kDone, 1, 2);
    EXPECT_EQ(run([&] { program.DOUTING(""); }), 0);
    EXPECT_EQ(readBytes("Path.Txt"), "the user's paths\r\n");
    EXPECT_EQ(readBytes(dataDir() / "Codes.Txt"), "Root\r\n");
}

// A copy that failed over a Codes.Txt stored before: the stored file, read back, holds other
// bytes, whatever its size and time, so the working directory's code file stays.
TEST_F(CodeFile, AnOlderStoredCopyDoesNotPassForTheNewOne) {
    sim.copiesFail = true;
    struct Case {
        const char* label;
        std::string stored;
        std::chrono::hours age;
    };
    const Case cases[] = {
        {"of another size", "older text\r\n", std::chrono::hours(1)},
        {"of the same size, an hour older", "Olde\r\n", std::chrono::hours(1)},
        {"of the same size, in the same minute", "Olde\r\n", std::chrono::hours(0)},
        {"of the same size, twelve hours older", "Olde\r\n", std::chrono::hours(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path stored = dataDir() / "Codes.Txt";
        fs::create_directories(dataDir());
        writeBytes(stored, c.stored);
        fs::last_write_time(stored, fs::file_time_type::clock::now() - c.age);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("32k");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        EXPECT_EQ(itsStarter.commands(), joined({"start Codes.txt"}, kStore));
        EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
        EXPECT_EQ(readBytes(stored), c.stored);
        EXPECT_SCREEN(screen.screensAtKeys().back(), kDoneKept, 1, 3);
        fs::remove("Codes.Txt");  // kept for the user: the next case's run would open it
    }
}

TEST_F(CodeFile, FolderOfTheUsersOwn) {
    struct Case {
        const char* label;
        std::string typed, copy;  // copy: the command, empty when none runs
        bool arrived;
    };
    const std::string base = home.string();
    fs::create_directories(home / "My Docs");
    fs::create_directories(home / "100%");
    const std::string longName = base + "/" + std::string(240 - base.size(), 'n');
    fs::create_directories(longName);
    // "copy Codes.Txt " and the quoted folder: 255 bytes at most, the folder's percent signs
    // counted twice.
    const std::string at255 = base + "/" + std::string(238 - base.size() - 1, 'n');
    const std::string at256 = base + "/" + std::string(239 - base.size() - 1, 'n');
    const std::string percentAt255 = base + "/" + std::string(237 - base.size() - 2, 'p') + "%";
    const std::string percentAt256 = base + "/%" + std::string(237 - base.size() - 3, 'p') + "%";
    for (const std::string& folder : {at255, at256, percentAt255, percentAt256}) {
        fs::create_directories(folder);
    }
    // Its Codes.Txt is this very file by another name: the copy onto itself copies nothing, and
    // the code file, read back there, is no copy of its own.
    fs::create_directories(home / "Linked");
    fs::create_symlink(workDir / "Codes.Txt", home / "Linked" / "Codes.Txt");
    const Case cases[] = {
        {"dragged onto a console window", "\"" + base + "/My Docs\"",
         "copy Codes.Txt \"" + base + "/My Docs\"", true},
        {"dragged in a terminal", "'" + base + "/My Docs' ",
         "copy Codes.Txt \"" + base + "/My Docs\"", true},
        {"a percent sign", base + "/100%", "copy Codes.Txt \"" + base + "/100%%\"", true},
        // A cut command would name another place: it is not run.
        {"a name the command cuts", longName, "", false},
        {"a command of 255 bytes", at255, "copy Codes.Txt \"" + at255 + "\"", true},
        {"a command of 256 bytes", at256, "", false},
        {"255 bytes with a percent sign doubled", percentAt255,
         "copy Codes.Txt \"" + percentAt255 + "%\"", true},
        {"256 bytes by a percent sign doubled", percentAt256, "", false},
        {"a folder whose Codes.Txt is a link to this one", base + "/Linked",
         "copy Codes.Txt \"" + base + "/Linked\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("33" + c.typed + "\rk");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        Commands expected = {"start Codes.txt"};
        if (!c.copy.empty()) expected.push_back(c.copy);
        if (c.arrived) expected.push_back("del Codes.Txt");
        EXPECT_EQ(itsStarter.commands(), expected);
        const auto& screens = screen.screensAtKeys();
        ASSERT_GE(screens.size(), 4u);
        EXPECT_SCREEN(screens[2],
                      {std::string(text::kCustomWarning), std::string(text::kCustomPrompt)}, 29, 2);
        EXPECT_SCREEN(screens.back(), c.arrived ? kDone : kDoneKept, 1, c.arrived ? 2 : 3);
        EXPECT_EQ(fs::exists("Codes.Txt"), !c.arrived);
        fs::remove("Codes.Txt");
    }
    EXPECT_EQ(readBytes(home / "My Docs" / "Codes.Txt"), "Root\r\n");
    EXPECT_EQ(readBytes(home / "100%" / "Codes.Txt"), "Root\r\n");
    EXPECT_TRUE(fs::is_empty(longName));
    EXPECT_EQ(readBytes(fs::path(at255) / "Codes.Txt"), "Root\r\n");
    EXPECT_EQ(readBytes(fs::path(percentAt255) / "Codes.Txt"), "Root\r\n");
    EXPECT_TRUE(fs::is_empty(at256));
    EXPECT_TRUE(fs::is_empty(percentAt256));
}

// A folder typed that is a file, or that is not there, copies nothing: one row says so and
// where the code file is, and the code file stays the user's (the farewell leaves it). Nothing
// becomes a file of that name, and a user's file of that name stays as it was.
TEST_F(CodeFile, AFolderThatIsAFileOrIsNotThereStoresNothing) {
    struct Case {
        const char* label;
        std::string typed, row;
    };
    const std::string base = home.string();
    writeBytes(home / "notes.txt", "the user's notes\r\n");
    const std::string stays = "，代码未保存，仍在软件所在目录的 Codes.Txt 中；";
    const Case cases[] = {
        {"a file of the user's", base + "/notes.txt",
         "文件夹 " + base + "/notes.txt 是文件而不是文件夹" + stays +
             "请另选位置，按任意键返回主面板"},
        {"the code file itself", "Codes.Txt",
         "文件夹 " + (workDir / "Codes.Txt").string() + " 是文件而不是文件夹" + stays +
             "请另选位置，按任意键返回主面板"},
        {"a folder that is not there", base + "/nope",
         "文件夹 " + base + "/nope 不存在" + stays +
             "请先建好该文件夹或另选位置，按任意键返回主面板"},
        {"a parent that is not there", base + "/a/b",
         "文件夹 " + base + "/a/b 不存在" + stays +
             "请先建好该文件夹或另选位置，按任意键返回主面板"},
        // The line input keeps no lead byte without its second byte.
        {"a lone lead byte at the end", base + "/x\xE8",
         "文件夹 " + base + "/x 不存在" + stays + "请先建好该文件夹或另选位置，按任意键返回主面板"},
        {"an empty line", "",
         "未输入文件夹名称，代码未保存，仍在软件所在目录的 Codes.Txt 中；请按任意键返回主面板"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("33" + c.typed + "\rkx");
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        EXPECT_EQ(itsStarter.commands(), Commands{"start Codes.txt"});
        EXPECT_SCREEN(screen.screensAtKeys().back(), onlyRow(c.row));
        EXPECT_EQ(run([&] { simulated.program.DOUTING(""); }), 0);
        EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
        fs::remove("Codes.Txt");
    }
    EXPECT_EQ(readBytes(home / "notes.txt"), "the user's notes\r\n");
    EXPECT_FALSE(fs::exists(home / "nope"));
    EXPECT_FALSE(fs::exists(home / "a"));
}

// A folder typed or dropped with a character CP936 cannot hold names nothing the program could
// pass on (without the character it would name another folder, here one that is there): one row
// says so and where the code file is, which stays the user's.
TEST_F(CodeFile, AFolderWithACharacterCp936CannotHoldStoresNothing) {
    fs::create_directories(home / "Docs");
    terminal.type("33" + home.string() + "/Docs");
    terminal.press(KeyEvent::unheldCharacter());
    terminal.type("\rkx");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), std::nullopt);
    EXPECT_EQ(starter.commands(), Commands{"start Codes.txt"});
    EXPECT_SCREEN(terminal.screensAtKeys().back(), onlyRow(std::string(text::kStoreUnheld)));
    EXPECT_EQ(run([&] { program.DOUTING(""); }), 0);
    EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
    EXPECT_TRUE(fs::is_empty(home / "Docs"));
}

// Stored into the folder it runs in (the working directory typed, or started in the data
// directory itself), the code file is the stored copy: it stays, and the farewell leaves it.
TEST_F(CodeFile, StoringIntoTheWorkingDirectoryKeepsTheFile) {
    for (const std::string keys : {"33.\rkx", "32kx"}) {
        SCOPED_TRACE(keys);
        fs::create_directories(dataDir());
        if (keys == "32kx") fs::current_path(dataDir());
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type(keys);
        EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
        const Commands commands = itsStarter.commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "del Codes.Txt"), 0);
        EXPECT_SCREEN(screen.screensAtKeys().back(), kDone, 1, 2);
        EXPECT_EQ(run([&] { simulated.program.DOUTING(""); }), 0);
        EXPECT_EQ(readBytes("Codes.Txt"), "Root\r\n");
        fs::remove("Codes.Txt");
        fs::current_path(workDir);
    }
}

TEST_F(CodeFile, ACodeFileThatCannotBeCreatedIsARuntimeError) {
    fs::create_directory("Codes.Txt");
    EXPECT_EQ(run([&] { program.codeFileEditing(); }), 5);
    EXPECT_EQ(exitReport.substr(0, 16), "Runtime error 5\r");
    EXPECT_TRUE(starter.runs().empty());
}

// As a user: root would write past the file's mode.
TEST_F(CodeFile, AReadOnlyCodeFileEmptiedIsARuntimeError) {
    asUnprivilegedUser(workDir, [&] {
        writeBytes("Codes.Txt", "Mine\r\n");
        fs::permissions("Codes.Txt", fs::perms::owner_read);
        terminal.type("1");
        EXPECT_EQ(run([&] { program.codeFileEditing(); }), 5);
        EXPECT_EQ(starter.runs().size(), 1u);  // opened as it was; "1" cannot empty it
        // The user's editor could not write to it either.
        EXPECT_EQ(readBytes("Codes.Txt"), "Mine\r\n");
    });
}

}  // namespace
}  // namespace tolvandrick::testing
