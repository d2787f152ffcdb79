// The build run: where the code file is, the copy into the working directory, the listing
// check, the build, and which working copy it may delete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "interpreter_sim.h"
#include "outline/messages.h"
#include "platform/host.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::string>;

const std::string kOutline = "Root\r\n\tA\r\nOther\r\n";
const Commands kFolders = {"md \"Root\"", "md \"Root\\A\"", "md \"Other\""};
const std::string kDataListingCopy =
    "copy \"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Path.Txt\"";
const std::string kDataCodeFileCopy =
    "copy \"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Codes.Txt\"";

class BuildRun : public OutlineFixture {
  protected:
    std::optional<int> buildFrom(const std::string& typed) {
        terminal.type("2" + typed + "\r" + "k");
        return run([&] { program.buildRun(); });
    }
    void expectDone() {
        ASSERT_FALSE(terminal.screensAtKeys().empty());
        expectScreen(terminal.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
        EXPECT_EQ(terminal.keysLeft(), 0u);
    }
    const std::vector<std::string> kMenu = {std::string(text::kLocationQuestion),
                                            std::string(text::kLocationChoices)};
};

TEST_F(BuildRun, MenuRedrawsOnOtherKeysAndZeroGoesBackWithNothingRun) {
    terminal.type("x93\r0");
    EXPECT_EQ(run([&] { program.buildRun(); }), std::nullopt);
    ASSERT_EQ(terminal.screensAtKeys().size(), 5u);
    for (const auto& screen : terminal.screensAtKeys()) expectScreen(screen, kMenu, 13, 1);
    EXPECT_TRUE(starter.runs().empty());
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(BuildRun, TypedOrDraggedLocationIsCopiedCheckedBuiltAndRemoved) {
    struct Case {
        const char* label;
        std::string folder, file, typed, copy;
    };
    const std::string base = home.string();
    const Case cases[] = {
        {"a blank", "My Files", "tree.txt", base + "/My Files/tree.txt",
         "copy \"" + base + "/My Files/tree.txt\""},
        {"dragged in a terminal", "My Files", "tree.txt", "'" + base + "/My Files/tree.txt' ",
         "copy \"" + base + "/My Files/tree.txt\""},
        {"dragged from a file manager, shell-escaped", "My (1) Files", "tree.txt",
         base + "/My\\ \\(1\\)\\ Files/tree.txt ", "copy \"" + base + "/My (1) Files/tree.txt\""},
        {"dragged onto a console window", "My Files", "tree.txt",
         "\"" + base + "/My Files/tree.txt\"", "copy \"" + base + "/My Files/tree.txt\""},
        {"no blank", "plain", "tree.txt", base + "/plain/tree.txt",
         "copy " + base + "/plain/tree.txt"},
        {"an ampersand", "R&D", "tree.txt", base + "/R&D/tree.txt",
         "copy \"" + base + "/R&D/tree.txt\""},
        {"CP936 with 5C bytes", "幸運", "誠.txt", base + "/幸運/誠.txt",
         "copy " + base + "/幸運/誠.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // On this disk names are UTF-8; the program and the interpreter speak CP936.
        const fs::path folder = home / *cp936ToUtf8(c.folder);
        const fs::path file = folder / *cp936ToUtf8(c.file);
        fs::create_directories(folder);
        writeBytes(file, kOutline);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("2" + c.typed + "\r" + "k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        EXPECT_EQ(itsStarter.commands(), joined({c.copy, "Dir >Path.Txt", "del Path.Txt"},
                                                joined(kFolders, {"del \"" + c.file + "\""})));
        const auto& screens = screen.screensAtKeys();
        ASSERT_GE(screens.size(), 3u);
        expectScreen(screens[0], kMenu, 13, 1);
        expectScreen(screens[1], {std::string(text::kLocationPrompt)}, 1, 2);
        expectScreen(screens.back(), {std::string(text::kDoneAnyKey)}, 1, 2);
        EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
        EXPECT_TRUE(fs::exists(file));
        fs::remove_all("Root");
        fs::remove_all("Other");
    }
}

TEST_F(BuildRun, KeepsAWorkingCopyItDidNotBringIn) {
    struct Case {
        const char* label;
        std::string typed;
        bool sourceExists;  // a different file of that name lies at the location
        bool deleted;
    };
    const std::string other = home.string() + "/Tree.txt";
    const std::string longer =
        home.string() + "/" + std::string(254 - home.string().size() - 10, 'p') + "/Tree.txt";
    const Case cases[] = {
        {"the bare name of the user's file", "Tree.txt", false, false},
        {"a path to the user's file", workDir.string() + "/Tree.txt", false, false},
        {"a path into the working directory",
         home.string() + "/../" + workDir.filename().string() + "/Tree.txt", false, false},
        {"a location that is not there", home.string() + "/missing/Tree.txt", false, false},
        {"a copy from elsewhere over an earlier one", other, true, true},
        // The copy command would be cut and name another place: no copy brought anything in.
        {"a location too long for the copy command", longer, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes("Tree.txt", kOutline);
        if (c.sourceExists) {
            fs::create_directories(fs::path(c.typed).parent_path());
            writeBytes(c.typed, "Other\r\n");
        }
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("2" + c.typed + "\r" + "k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        Commands commands = itsStarter.commands();
        ASSERT_FALSE(commands.empty());
        if (c.typed == longer) {
            EXPECT_EQ(commands.front(), "Dir >Path.Txt");  // no copy at all
        }
        EXPECT_EQ(commands.back() == "del \"Tree.txt\"", c.deleted);
        EXPECT_EQ(fs::exists("Tree.txt"), !c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(readBytes("Tree.txt"), kOutline);
        }
        fs::remove_all("Root");
        fs::remove_all("Other");
        if (c.sourceExists) fs::remove(c.typed);
    }
}

TEST_F(BuildRun, ACopyNotFoundEndsThroughTheFarewellNamingTheFile) {
    struct Case {
        const char* label;
        std::string typed, copy, bare;
    };
    const Case cases[] = {
        {"an empty line", "", "copy ", ""},
        {"a folder", "D:\\Outlines\\", "copy D:\\Outlines\\", ""},
        {"a variable typed", "%userprofile%\\x.txt", "copy %%userprofile%%\\x.txt", "x.txt"},
        {"a missing file", "D:\\My Files\\Codes.Txt", "copy \"D:\\My Files\\Codes.Txt\"",
         "Codes.Txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("2" + c.typed + "\r" + "k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), 0);
        auto commands = itsStarter.commands();
        commands.resize(3);
        EXPECT_EQ(commands, (Commands{c.copy, "Dir >Path.Txt", "del Path.Txt"}));
        for (const auto& command : itsStarter.commands()) EXPECT_NE(command.substr(0, 3), "md ");
        EXPECT_EQ(fresh.X0.view(), c.bare);
        // The farewell shows the message on its first row.
        std::string message(messages::notFound(fresh.X0).view());
        EXPECT_EQ(message,
                  std::string(text::kNotFoundStart) + c.bare + std::string(text::kNotFoundEnd));
        if (screen.screensAtKeys().size() > 2 + c.typed.size()) {
            EXPECT_EQ(screen.screensAtKeys().back().row(1), message);
        }
    }
    EXPECT_EQ(messages::notFound("").view(), "无法找到  记录文件！");
}

TEST_F(BuildRun, DataDirectoryIsListedByFixitThenItsCodeFileBuilt) {
    fs::create_directories(dataDir());
    writeBytes(dataDir() / "Codes.Txt", kOutline);
    terminal.type("1k");
    EXPECT_EQ(run([&] { program.buildRun(); }), std::nullopt);
    ASSERT_FALSE(starter.runs().empty());
    EXPECT_EQ(starter.runs()[0].commandLine, "\"fixit.bat\"  ");
    EXPECT_EQ(starter.runs()[0].batchBytes,
              "@echo off\r\n%systemdrive%\r\n"
              "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"\r\n"
              "dir >path.txt\r\n");
    EXPECT_EQ(starter.commands(), joined({"del fixit.bat", kDataListingCopy, "del Path.Txt",
                                          kDataCodeFileCopy, "Dir >Path.Txt", "del Path.Txt"},
                                         joined(kFolders, {"del \"Codes.Txt\""})));
    expectScreen(terminal.screensAtKeys()[0], kMenu, 13, 1);
    expectDone();
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
    // The listing Fixit.bat wrote stays in the data directory, beside the code file.
    EXPECT_TRUE(fs::exists(dataDir() / "Path.txt"));
    EXPECT_EQ(readBytes(dataDir() / "Codes.Txt"), kOutline);
}

TEST_F(BuildRun, DataDirectoryWithoutACodeFileBuildsTheUsersOwnAndKeepsIt) {
    for (bool dataDirExists : {true, false}) {
        SCOPED_TRACE(dataDirExists ? "no code file there" : "no data directory");
        if (dataDirExists) fs::create_directories(dataDir());
        writeBytes("Codes.Txt", kOutline);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("1k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        auto commands = itsStarter.commands();
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(Commands(commands.end() - 3, commands.end()), kFolders);
        EXPECT_EQ(readBytes("Codes.Txt"), kOutline);
        EXPECT_FALSE(fs::exists("Path.txt"));
        EXPECT_FALSE(fs::exists("Fixit.bat"));
        fs::remove_all("Root");
        fs::remove_all("Other");
        fs::remove_all(home / "Application Data");
    }
}

TEST_F(BuildRun, DataDirectoryAndWorkingDirectoryWithoutACodeFile) {
    fs::create_directories(dataDir());
    terminal.type("1k");
    EXPECT_EQ(run([&] { program.buildRun(); }), 0);
    EXPECT_EQ(program.X0.view(), "Codes.Txt");
    EXPECT_EQ(firstCommands(6), (Commands{"del fixit.bat", kDataListingCopy, "del Path.Txt",
                                          kDataCodeFileCopy, "Dir >Path.Txt", "del Path.Txt"}));
}

TEST_F(BuildRun, ADepthJumpEndsTheRunAndLeavesTheWorkingCopy) {
    fs::create_directories(home / "in");
    writeBytes(home / "in" / "tree.txt", "Root\r\n\t\tX\r\n");
    EXPECT_EQ(buildFrom(home.string() + "/in/tree.txt"), 1);
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Root", "tree.txt"}));
}

// The listing check saw the copy, and something took it away before the build opened it.
TEST_F(BuildRun, AWorkingCopyGoneBeforeTheBuildIsARuntimeError) {
    fs::create_directories(home / "in");
    writeBytes(home / "in" / "tree.txt", kOutline);
    starter.onRun([this](const ChildRun& child) {
        sim.run(child);
        if (child.command() == "del Path.Txt") fs::remove("tree.txt");
    });
    EXPECT_EQ(buildFrom(home.string() + "/in/tree.txt"), 2);
    EXPECT_EQ(exitReport.rfind("Runtime error 2\r\n", 0), 0u) << exitReport;
    EXPECT_EQ(starter.commands(), (Commands{"copy " + home.string() + "/in/tree.txt",
                                            "Dir >Path.Txt", "del Path.Txt"}));
    EXPECT_TRUE(workFiles().empty());
    EXPECT_EQ(readBytes(home / "in" / "tree.txt"), kOutline);
}

}  // namespace
}  // namespace tolvandrick::testing
