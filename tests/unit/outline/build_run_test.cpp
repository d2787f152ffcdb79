// The build run: where the code file is, the copy into the working directory, the listing
// check, the build, and which working copy it may delete.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/texts.h"
#include "interpreter_sim.h"
#include "outline/messages.h"
#include "platform/charset.h"
#include "platform/posix/interruption_files.h"
#include "support/record_entries.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Commands = Cp936Lines;

const std::string kOutline = "Root\r\n\tA\r\nOther\r\n";
const Commands kFolders = {"md \"Root\"", "md \"Root\\A\"", "md \"Other\""};
const std::string kDataListingCopy =
    "copy \"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Path.Txt\"";
const Cp936Lines kFarewellRows = {
    "感谢使用该软件！",
    "软件来自：Vantoq系统工具",
    "软件版本：1.0.1.0 二周年特别版",
    "请按[Q]键升级软件，或按任意键退出",
};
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
        EXPECT_SCREEN(terminal.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
        EXPECT_EQ(terminal.keysLeft(), 0u);
    }
    const Cp936Lines kMenu = {std::string(text::kLocationQuestion),
                              std::string(text::kLocationChoices)};
};

TEST_F(BuildRun, MenuRedrawsOnOtherKeysAndZeroGoesBackWithNothingRun) {
    terminal.type("x93\r0");
    EXPECT_EQ(run([&] { program.buildRun(); }), std::nullopt);
    ASSERT_EQ(terminal.screensAtKeys().size(), 5u);
    for (const auto& screen : terminal.screensAtKeys()) EXPECT_SCREEN(screen, kMenu, 13, 1);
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
        EXPECT_SCREEN(screens[0], kMenu, 13, 1);
        EXPECT_SCREEN(screens[1], {std::string(text::kLocationPrompt)}, 1, 2);
        EXPECT_SCREEN(screens.back(), {std::string(text::kDoneAnyKey)}, 1, 2);
        EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
        EXPECT_TRUE(fs::exists(file));
        fs::remove_all("Root");
        fs::remove_all("Other");
    }
}

// A file in the working directory under the location's bare name is the user's: the build takes
// it only when the location names that very file, and then keeps it (the completion line on row
// 1 all the same); any other location leaves it as it is, copies nothing and says so, naming it by
// its full path, also when it holds the very bytes of the location. A working copy an earlier
// build made, as the record says (whole, cut short while the copy ran, or made from the location
// before its code was mended), is the program's: copied over, built and deleted.
TEST_F(BuildRun, NeitherWritesOverNorDeletesAFileOfTheUsersUnderTheBareName) {
    enum Outcome { kKept, kLeftover, kLeft, kNotFound };
    enum Recorded { kNone, kBeingCopied, kCopied };
    struct Case {
        const char* label;
        std::string typed;
        std::string sourceText;  // a file of its own at the location, when not empty
        Outcome outcome;
        Recorded recorded = kNone;
    };
    const std::string other = home.string() + "/Tree.txt";
    const std::string longer =
        home.string() + "/" + std::string(254 - home.string().size() - 10, 'p') + "/Tree.txt";
    const Case cases[] = {
        {"the bare name of the user's file", "Tree.txt", "", kKept},
        {"a path to the user's file", workDir.string() + "/Tree.txt", "", kKept},
        {"a path into the working directory",
         home.string() + "/../" + workDir.filename().string() + "/Tree.txt", "", kKept},
        {"a location that is not there", home.string() + "/missing/Tree.txt", "", kNotFound},
        {"another file elsewhere", other, "Other\r\n", kLeft},
        {"one byte more elsewhere", other, kOutline + " ", kLeft},
        {"one byte less elsewhere", other, kOutline.substr(1), kLeft},
        {"the same bytes elsewhere", other, kOutline, kLeft},
        {"a location too long for the copy command", longer, "Other\r\n", kLeft},
        {"a working copy of the location", other, kOutline, kLeftover, kCopied},
        {"a working copy of the location before it was mended", other, kOutline + "\tB\r\n",
         kLeftover, kCopied},
        {"a working copy cut short", other, kOutline + "\tB\r\n", kLeftover, kBeingCopied},
        {"a working copy changed since it was made", other, kOutline, kLeft, kCopied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes("Tree.txt", kOutline);
        if (c.recorded == kBeingCopied) {
            leaveInRecord({entryHere(record::Kind::kWorkingCopy, "Tree.txt")});
        } else if (c.recorded == kCopied) {
            leaveInRecord({madeEntryHere(record::Kind::kWorkingCopy, "Tree.txt")});
            if (c.outcome == kLeft) writeBytes("Tree.txt", kOutline + "mine\r\n");
        }
        if (!c.sourceText.empty()) {
            fs::create_directories(fs::path(c.typed).parent_path());
            writeBytes(c.typed, c.sourceText);
        }
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("2" + c.typed + "\r" + "k");
        const std::optional<int> status = run([&] { simulated.program.buildRun(); });
        EXPECT_EQ(status, c.outcome == kNotFound ? std::optional<int>(0) : std::nullopt);
        const Commands commands = itsStarter.commands();
        if (c.outcome == kKept) {
            ASSERT_GE(commands.size(), 3u);
            EXPECT_EQ(Commands(commands.end() - 3, commands.end()), kFolders);
            EXPECT_SCREEN(screen.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
        } else if (c.outcome == kLeftover) {
            Commands folders = kFolders;
            if (c.sourceText != kOutline) folders.push_back("md \"Other\\B\"");
            EXPECT_EQ(commands, joined({"copy " + other, "Dir >Path.Txt", "del Path.Txt"},
                                       joined(folders, {"del \"Tree.txt\""})));
        } else {
            EXPECT_TRUE(commands.empty()) << ::testing::PrintToString(commands);
        }
        if (c.outcome == kLeft) {
            EXPECT_SCREEN(screen.screensAtKeys().back(),
                          onlyRow("已有另一个 " + (workDir / "Tree.txt").string() +
                                  "，未作改动；请将它改名或移走后重试，按任意键返回主面板"));
            EXPECT_EQ(readBytes(c.typed), c.sourceText);
        }
        EXPECT_EQ(fs::exists("Tree.txt"), c.outcome != kLeftover);
        if (c.outcome != kLeftover) {
            EXPECT_EQ(readBytes("Tree.txt"),
                      c.recorded == kCopied ? kOutline + "mine\r\n" : kOutline);
        }
        fs::remove_all("Root");
        fs::remove_all("Other");
        fs::remove_all("B");
        if (!c.sourceText.empty()) fs::remove(c.typed);
        fs::remove_all(recordFolder());
    }
}

// Only a file is copied: anything else at the location is not found, and nothing is copied or
// listed. A pipe is never opened, so nothing waits for it. A file the copy command cannot name
// whole is not copied either: the listing finds nothing of that name here.
// A location with a character CP936 cannot hold (typed, or a path dropped that holds one) is
// named by nothing the program could pass on: leaving the character out would name another
// file. One row says so, a key returns, and nothing runs.
TEST_F(BuildRun, ALocationWithACharacterCp936CannotHoldIsSaidSoAndNothingRuns) {
    const std::string folder = home.string() + "/outlines";
    fs::create_directories(folder);
    writeBytes(folder + "/.txt", kOutline);  // the same path without the character
    terminal.type("2" + folder + "/");
    terminal.press(KeyEvent::unheldCharacter());
    terminal.type(".txt\rk");
    EXPECT_EQ(run([&] { program.buildRun(); }), std::nullopt);
    EXPECT_SCREEN(terminal.screensAtKeys().back(), {std::string(text::kUnheldInPath)}, 1, 2);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_TRUE(starter.runs().empty());
    EXPECT_TRUE(workFiles().empty());
}

TEST_F(BuildRun, ALocationThatIsNoFileEndsThroughTheFarewellNamingIt) {
    struct Case {
        const char* label;
        std::string typed, bare;
        Commands commands = {};
    };
    fs::create_directories(home / "outlines" / "Tree.txt");
    ASSERT_EQ(mkfifo((home / "pipe.txt").c_str(), 0644), 0);
    const std::string socketPath = (home / "socket.txt").string();
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A socket's address holds some hundred bytes, less than a temporary folder's path may take:
    // the socket is bound by its name from within its folder.
    std::string("socket.txt").copy(address.sun_path, sizeof address.sun_path - 1);
    fs::current_path(home);
    const int bound = bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fs::current_path(workDir);
    ASSERT_EQ(bound, 0);
    // The command that would copy it, cut, names another file, which is there too.
    const fs::path tooLong = home / std::string(251 - home.string().size() - 10, 'p') / "Tree.txt";
    fs::create_directories(tooLong.parent_path());
    writeBytes(tooLong, kOutline);
    writeBytes(tooLong.string().substr(0, 250), kOutline);
    const Case cases[] = {
        {"an empty line", "", ""},
        {"a folder ending in a backslash", "D:\\Outlines\\", ""},
        {"a variable typed", "%userprofile%\\x.txt", "x.txt"},
        {"a missing file", "D:\\My Files\\Codes.Txt", "Codes.Txt"},
        {"a folder named like a file", (home / "outlines" / "Tree.txt").string(), "Tree.txt"},
        {"a device", "/dev/zero", "zero"},
        {"a pipe", (home / "pipe.txt").string(), "pipe.txt"},
        {"a socket", socketPath, "socket.txt"},
        {"a location too long for the copy command",
         tooLong.string(),
         "Tree.txt",
         {"Dir >Path.Txt", "del Path.Txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("2" + c.typed + "\r" + "k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), 0);
        EXPECT_EQ(itsStarter.commands(), c.commands);
        EXPECT_EQ(fresh.X0.view(), c.bare);
        const std::string message(messages::notFound(fresh.X0).view());
        EXPECT_EQ(message,
                  std::string(text::kNotFoundStart) + c.bare + std::string(text::kNotFoundEnd));
        EXPECT_SCREEN(screen.screensAtKeys().back(), joined({message}, kFarewellRows), 1, 6);
        EXPECT_TRUE(workFiles().empty());
    }
    close(listening);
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
              "dir >\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\path.txt\"\r\n");
    EXPECT_EQ(starter.commands(), joined({"del fixit.bat", kDataListingCopy, "del Path.Txt",
                                          kDataCodeFileCopy, "Dir >Path.Txt", "del Path.Txt"},
                                         joined(kFolders, {"del \"Codes.Txt\""})));
    EXPECT_SCREEN(terminal.screensAtKeys()[0], kMenu, 13, 1);
    expectDone();
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
    // The listing Fixit.bat wrote stays in the data directory, beside the code file.
    EXPECT_TRUE(fs::exists(dataDir() / "path.txt"));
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

// Nothing stored yet: the data directory holds nothing but the record of the program's own files.
// Where it cannot be there at all (a file of that name in its way), there is no listing of it
// to copy or search, and no listing is written anywhere else. The code file is not found.
TEST_F(BuildRun, NoCodeFileStoredEndsThroughTheFarewellNamingCodesTxt) {
    for (bool dataDirExists : {true, false}) {
        SCOPED_TRACE(dataDirExists ? "an empty data directory" : "no data directory");
        if (!dataDirExists) writeBytes(home / "Application Data", "the user's\r\n");
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("1k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), 0);
        EXPECT_EQ(fresh.X0.view(), "Codes.Txt");
        Commands expected = {"del fixit.bat", kDataListingCopy};
        if (dataDirExists) expected.push_back("del Path.Txt");
        expected.insert(expected.end(), {kDataCodeFileCopy, "Dir >Path.Txt", "del Path.Txt"});
        EXPECT_EQ(itsStarter.commands(), expected);
        EXPECT_SCREEN(screen.screensAtKeys().back(),
                      joined({"无法找到 Codes.Txt 记录文件！"}, kFarewellRows), 1, 6);
        EXPECT_TRUE(workFiles().empty());
        EXPECT_TRUE(fs::is_empty(root));
        if (!dataDirExists) {
            EXPECT_EQ(readBytes(home / "Application Data"), "the user's\r\n");
        }
        fs::remove_all(home / "Application Data");
    }
}

// A stored code file is not copied over a Codes.Txt in the working directory that holds code,
// whoever wrote it, the stored bytes too; the row names it by its full path, and one this run
// saved (choice "1" of the code file's menu) is not "another". One that holds nothing, or a
// working copy an earlier build made of it, is the program's: copied over, built and deleted.
TEST_F(BuildRun, AStoredCodeFileIsNotCopiedOverOtherCodeInTheWorkingDirectory) {
    struct Case {
        const char* label;
        std::string here;
        bool savedByThisRun;
        bool built;
        bool recorded = false;  // as a working copy an earlier build made
    };
    const std::string path = (workDir / "Codes.Txt").string();
    const Case cases[] = {
        {"other code", kOutline, false, false},
        {"other code this run saved", kOutline, true, false},
        {"nothing", "", false, true},
        {"the stored bytes", "Stored\r\n", false, false},
        {"the stored bytes and one more", "Stored\r\n\r\n", false, false},
        {"an earlier build's working copy", "Stored\r\n", false, true, true},
        {"an earlier build's working copy of the code stored before", kOutline, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::create_directories(dataDir());
        writeBytes(dataDir() / "Codes.Txt", "Stored\r\n");
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        if (c.savedByThisRun) {
            sim.editor = [&](const fs::path& file) { writeBytes(file, c.here); };
            screen.type("31k");
            EXPECT_EQ(run([&] { simulated.program.codeFileEditing(); }), std::nullopt);
            sim.editor = nullptr;
        } else {
            writeBytes("Codes.Txt", c.here);
        }
        if (c.recorded) leaveInRecord({madeEntryHere(record::Kind::kWorkingCopy, "Codes.Txt")});
        screen.type("1k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        if (c.built) {
            EXPECT_SCREEN(screen.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
            EXPECT_TRUE(fs::is_directory("Stored"));
            EXPECT_FALSE(fs::exists("Codes.Txt"));
        } else {
            const Commands commands = itsStarter.commands();
            EXPECT_EQ(Commands(commands.end() - 3, commands.end()),
                      (Commands{"del fixit.bat", kDataListingCopy, "del Path.Txt"}));
            EXPECT_SCREEN(screen.screensAtKeys().back(),
                          onlyRow((c.savedByThisRun ? "本次保存的 " + path + " 未作改动"
                                                    : "已有另一个 " + path + "，未作改动") +
                                  "；请将它改名或移走后重试，按任意键返回主面板"));
            EXPECT_EQ(readBytes("Codes.Txt"), c.here);
        }
        EXPECT_EQ(readBytes(dataDir() / "Codes.Txt"), "Stored\r\n");
        fs::remove_all("Stored");
        fs::remove("Codes.Txt");
        fs::remove_all(dataDir());
    }
}

// The run's own working files: a Fixit.bat or a Path.Txt of the user's stays as it is, and the
// run goes back before it writes or runs anything, naming it by its full path.
TEST_F(BuildRun, AWorkingFileOfTheUsersStopsTheRunBeforeItWritesAnything) {
    struct Case {
        const char* label;
        std::string name, keys;
    };
    const Case cases[] = {
        {"Fixit.bat, from the data directory", "Fixit.bat", "1k"},
        {"fixit.bat in small letters", "fixit.bat", "1k"},
        {"Path.Txt, from the data directory", "Path.Txt", "1k"},
        {"Path.Txt, from a location", "Path.Txt", "2k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(c.name, "rem the user's\r\n");
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type(c.keys);
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        EXPECT_TRUE(itsStarter.runs().empty());
        EXPECT_SCREEN(screen.screensAtKeys().back(),
                      onlyRow("已有另一个 " + (workDir / c.name).string() +
                              "，未作改动；请将它改名或移走后重试，按任意键返回主面板"));
        EXPECT_EQ(readBytes(c.name), "rem the user's\r\n");
        EXPECT_EQ(workFiles(), std::vector<std::string>{c.name});
        fs::remove(c.name);
    }
}

// What an earlier run left under the names of the run's working files is the program's as the
// record tells it: being written (a leading part of Fixit.bat; whatever the listing command
// made) or as it was made; or by its content alone (empty, Fixit.bat whole). It is written over,
// and the build goes on. Anything else, one byte changed or one more, a listing of this folder
// that no record names, is the user's.
TEST_F(BuildRun, LeftoversOfTheWorkingFilesAreTheProgramsOwn) {
    const std::string fixit =
        "@echo off\r\n%systemdrive%\r\n"
        "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"\r\n"
        "dir >\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\path.txt\"\r\n";
    const std::string formerFixit =
        "@echo off\r\n%systemdrive%\r\n"
        "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"\r\n"
        "dir >path.txt\r\n";
    const std::string listing = " Volume in drive C has no label.\r\n\r\n Directory of " +
                                workDir.string() + "\r\n\r\n2012-05-08  14:07    <DIR>    ";
    enum Recorded { kNone, kBeingMade, kMade, kMadeThenChanged };
    struct Case {
        const char* label;
        std::string name, bytes;
        Recorded recorded;
        bool leftover;
    };
    std::string changed = fixit;
    changed[3] = 'E';
    const record::Kind kFixit = record::Kind::kFixit;
    const Case cases[] = {
        {"Fixit.bat as written", "Fixit.bat", fixit, kNone, true},
        {"Fixit.bat as written before", "Fixit.bat", formerFixit, kNone, true},
        {"Fixit.bat empty", "Fixit.bat", "", kNone, true},
        {"Fixit.bat cut while written", "Fixit.bat", fixit.substr(0, 40), kBeingMade, true},
        {"Fixit.bat written before, cut", "Fixit.bat", formerFixit.substr(0, 100), kBeingMade,
         true},
        {"Fixit.bat cut, with no record of it", "Fixit.bat", fixit.substr(0, 40), kNone, false},
        {"Fixit.bat with one byte changed", "Fixit.bat", changed, kBeingMade, false},
        {"Fixit.bat with a line more", "Fixit.bat", fixit + "echo\r\n", kBeingMade, false},
        {"Path.Txt empty", "Path.Txt", "", kNone, true},
        {"Path.Txt made by the listing's command", "Path.Txt", listing, kBeingMade, true},
        {"Path.Txt as the listing made it", "Path.Txt", listing, kMade, true},
        {"Path.Txt with the user's notes added", "Path.Txt", listing, kMadeThenChanged, false},
        {"a listing of this folder that no record names", "Path.Txt", listing, kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::create_directories(dataDir());
        writeBytes(dataDir() / "Codes.Txt", kOutline);
        writeBytes(c.name, c.bytes);
        const record::Kind kind = c.name == "Fixit.bat" ? kFixit : record::Kind::kListing;
        if (c.recorded == kBeingMade) leaveInRecord({entryHere(kind, c.name)});
        if (c.recorded == kMade || c.recorded == kMadeThenChanged) {
            leaveInRecord({madeEntryHere(kind, c.name)});
        }
        std::string bytes = c.bytes;
        if (c.recorded == kMadeThenChanged) {
            bytes += "my notes\r\n";
            writeBytes(c.name, bytes);
        }
        SimulatedProgram simulated(sim);
        auto& [screen, itsConsole, itsStarter, fresh] = simulated;
        screen.type("1k");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        if (c.leftover) {
            EXPECT_SCREEN(screen.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
            EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
        } else {
            EXPECT_TRUE(itsStarter.runs().empty());
            EXPECT_EQ(readBytes(c.name), bytes);
            fs::remove(c.name);
        }
        fs::remove_all("Root");
        fs::remove_all("Other");
        fs::remove_all(dataDir());
    }
}

// The working copy goes with the stop, so that the same build works once the line is mended;
// a file of the user's built in place stays.
TEST_F(BuildRun, ADepthJumpEndsTheRunAndTheSameBuildWorksOnceMended) {
    fs::create_directories(home / "in");
    writeBytes(home / "in" / "tree.txt", "Root\r\n\t\tX\r\n");
    EXPECT_EQ(buildFrom(home.string() + "/in/tree.txt"), 1);
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Root"}));
    writeBytes(home / "in" / "tree.txt", "Root\r\n\tX\r\n");
    SimulatedProgram again(sim);
    again.screen.type("2" + home.string() + "/in/tree.txt\rk");
    EXPECT_EQ(run([&] { again.program.buildRun(); }), std::nullopt);
    EXPECT_SCREEN(again.screen.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
    EXPECT_TRUE(fs::is_directory("Root/X"));
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Root"}));

    writeBytes("mine.txt", "Mine\r\n\t\tX\r\n");
    SimulatedProgram inPlace(sim);
    inPlace.screen.type("2mine.txt\rk");
    EXPECT_EQ(run([&] { inPlace.program.buildRun(); }), 1);
    EXPECT_EQ(readBytes("mine.txt"), "Mine\r\n\t\tX\r\n");
}

// An interruption that lands once a copy has brought a working file in removes it by the name it
// has here, which is the one its file has where it came from (the data directory's listing is
// path.txt there; a location spelled otherwise than its file), whatever the program named it.
TEST_F(BuildRun, AnInterruptionRemovesWhatACopyBroughtInByItsOwnName) {
    fs::create_directories(home / "in");
    writeBytes(home / "in" / "Tree.TXT", kOutline);
    fs::create_directories(dataDir());
    writeBytes(dataDir() / "Codes.Txt", kOutline);
    struct Case {
        const char* label;
        std::string keys;
        std::string copy;  // the command after which the interruption lands
    };
    const Case cases[] = {
        {"the data directory's listing", "1k", kDataListingCopy},
        {"a location spelled otherwise", "2" + home.string() + "/in/tree.txt\rk",
         "copy " + home.string() + "/in/tree.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimulatedProgram simulated(sim);
        std::vector<std::string> left;
        simulated.starter.onRun([&](const ChildRun& child) {
            sim.run(child);
            if (child.command() != c.copy) return;
            posix::interruption::removeHeldFiles();
            left = workFiles();
        });
        simulated.screen.type(c.keys);
        run([&] { simulated.program.buildRun(); });
        EXPECT_EQ(left, std::vector<std::string>{}) << ::testing::PrintToString(left);
        for (const auto& entry : fs::directory_iterator(workDir)) fs::remove_all(entry.path());
    }
}

// The copy says nothing of how it went: a working copy that is not the location's bytes (cut
// short by a killed interpreter, or taken away) is not built from. One row says so and what to
// do, a key returns, nothing is left behind, and the same build then works.
TEST_F(BuildRun, AWorkingCopyThatIsNotTheLocationIsNotBuiltFrom) {
    fs::create_directories(home / "in");
    writeBytes(home / "in" / "tree.txt", kOutline);
    const std::string location = home.string() + "/in/tree.txt";
    const std::string row = "复制到本文件夹的 " + (workDir / "tree.txt").string() + " 与原文件 " +
                            location + " 不一致（复制未完成）；请重试，按任意键返回主面板";
    const std::vector<std::function<void()>> spoilers = {
        [] { writeBytes("tree.txt", kOutline.substr(0, 7)); },
        [] { fs::remove("tree.txt"); },
    };
    for (const auto& spoil : spoilers) {
        SimulatedProgram simulated(sim);
        simulated.starter.onRun([&](const ChildRun& child) {
            sim.run(child);
            if (child.command() == "del Path.Txt" && fs::exists("tree.txt")) spoil();
        });
        simulated.screen.type("2" + location + "\rk");
        EXPECT_EQ(run([&] { simulated.program.buildRun(); }), std::nullopt);
        EXPECT_SCREEN(simulated.screen.screensAtKeys().back(), onlyRow(row));
        EXPECT_EQ(simulated.starter.commands(), (Commands{"copy " + location, "Dir >Path.Txt",
                                                          "del Path.Txt", "del \"tree.txt\""}));
        EXPECT_TRUE(workFiles().empty());
        EXPECT_EQ(readBytes(home / "in" / "tree.txt"), kOutline);
    }
    SimulatedProgram again(sim);
    again.screen.type("2" + location + "\rk");
    EXPECT_EQ(run([&] { again.program.buildRun(); }), std::nullopt);
    EXPECT_SCREEN(again.screen.screensAtKeys().back(), {std::string(text::kDoneAnyKey)}, 1, 2);
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
}

}  // namespace
}  // namespace tolvandrick::testing
