// md, copy, del, rd and cd on the disk, with Windows names and Windows answers.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stand_in.h"
#include "support/file_size_limit.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using FileCommands = StandIn;

const std::string kBadName = "文件名、目录名或卷标语法不正确。\r\n";
const std::string kCopiedOne = "已复制         1 个文件。\r\n";

TEST_F(FileCommands, MdMakesEveryFolderOnTheWay) {
    Result r = run(batch({
        "@echo off",
        "md \"Root\\A\\A1\"",
        "md \"\\Top\\Sub\"",  // from the root of the drive
        "md \"Root\\\"",
        "md \"Root\\A\\A1\\..\\A2\"",
    }));
    EXPECT_TRUE(isFolder("Root/A/A1"));
    EXPECT_TRUE(isFolder("Root/A/A2"));
    EXPECT_TRUE(fs::is_directory(root / "Top" / "Sub"));
    EXPECT_EQ(r.err, "子目录或文件 Root\\ 已经存在。\r\n");
}

TEST_F(FileCommands, MdTakesNamesAsWindowsDoes) {
    struct Case {
        std::string argument;  // as the batch line holds it
        std::string made;      // as the disk holds it
    };
    const std::vector<Case> cases = {
        {"\"sp \"", "sp"},  // trailing blanks and dots are dropped
        {"\"dot.\"", "dot"},
        {"\"trail\\\"", "trail"},
        {"\" lead\"", " lead"},  // a leading blank is kept
        {"\"100%%\"", "100%"},
        {"\"x^y\"", "x^y"},
        {"\"!x!\"", "!x!"},
        {"\"幸運\\次\"", "幸運/次"},
        // Windows takes "/" as a separator; Wine 8 refuses "a/b".
        {"\"a/b\"", "a/b"},
    };
    std::string lines = "@echo off\r\n";
    for (const auto& c : cases) lines += "md " + c.argument + "\r\n";
    Result r = run(lines);
    EXPECT_EQ(r.err, "");
    for (const auto& c : cases) EXPECT_TRUE(isFolder(c.made)) << c.argument;
}

TEST_F(FileCommands, MdRefusesWhatWindowsRefuses) {
    const std::vector<std::string> refused = {
        "CON", "con.txt", "NUL",     "COM1",    "lpt1.x",        "ab:c",        "q?",
        "s*",  "\"p|q\"", "\"l<r\"", "\"g>h\"", "\"tab\there\"", "\"ctl\x01\"", "\"...\"",
    };
    std::string lines = "@echo off\r\n";
    std::string complaints;
    for (const auto& name : refused) {
        lines += "md " + name + "\r\n";
        complaints += kBadName;
    }
    // "a:b" is "b" on drive A:, which is not there. Wine 8 calls the name invalid.
    lines += "md a:b\r\n";
    complaints += "系统找不到指定的驱动器。\r\n";
    Result r = run(lines);
    EXPECT_EQ(r.err, complaints);
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1)
        << "only Open.bat";
}

TEST_F(FileCommands, MdOfAnExistingNameComplainsAndFailsTheCommand) {
    write("file.txt", "x");
    Result r = run(batch({"@echo off", "md a", "md A || md b", "md \"file.txt\\x\""}));
    EXPECT_TRUE(isFolder("b"));
    EXPECT_EQ(r.err, "子目录或文件 A 已经存在。\r\n系统找不到指定的路径。\r\n");
}

// The program hands a build's child the one new name it knows to have no twin in its folder;
// that word covers that name alone, and every other name is still matched on the disk.
TEST_F(FileCommands, MdTakesTheProgramsWordForItsOneNewName) {
    fs::create_directories(at("Sub/TWIN"));
    environment["TOLVANDRICK_NEW_NAME"] = "Sub/New";
    Result r = run(batch({"@echo off", "md \"Sub\\New\"", "md \"sub\\twin\""}));
    EXPECT_TRUE(isFolder("Sub/New"));
    EXPECT_FALSE(exists("Sub/twin"));
    EXPECT_EQ(r.err, "子目录或文件 sub\\twin 已经存在。\r\n");
}

TEST_F(FileCommands, CopyIntoFoldersOntoNamesAndNeverOntoItself) {
    write("Tree.txt", "abc");
    fs::create_directories(at("Into"));
    fs::create_directories(at("src"));
    fs::create_directories(at("Other"));
    write("src/Codes.Txt", "outline");
    write("Other/TREE.TXT", "old");
    fs::last_write_time(at("Tree.txt"), fs::file_time_type::clock::now() - std::chrono::hours(48));
    Result r = run(batch({
        "@echo off",
        "copy Tree.txt \"Into\"",     // into a folder, under its own name
        "copy Tree.txt NewName.txt",  // to a name that is not a folder
        "copy \"src\\Codes.Txt\"",    // no target: the current folder
        "copy Tree.txt other",        // a file there in another letter case is replaced
        "copy tree.TXT",              // onto itself
    }));
    EXPECT_EQ(read("Into/Tree.txt"), "abc");
    EXPECT_EQ(read("NewName.txt"), "abc");
    EXPECT_EQ(read("Codes.Txt"), "outline");
    EXPECT_EQ(read("Other/TREE.TXT"), "abc");
    EXPECT_FALSE(exists("Other/Tree.txt"));
    EXPECT_EQ(read("Tree.txt"), "abc");
    EXPECT_EQ(fs::last_write_time(at("Into/Tree.txt")), fs::last_write_time(at("Tree.txt")));
    EXPECT_EQ(r.out,
              kCopiedOne + kCopiedOne + kCopiedOne + kCopiedOne + "已复制         0 个文件。\r\n");
    EXPECT_EQ(r.err, "文件无法复制到其自身。\r\n");
}

TEST_F(FileCommands, CopyOfWhatIsNotThere) {
    write("Tree.txt", "abc");
    Result r = run(batch({
        "@echo off",
        "copy missing.txt",
        "copy Tree.txt \"nodir\\\"",
        "copy Tree.txt nodir\\new.txt",
    }));
    EXPECT_EQ(r.err,
              "系统找不到指定的文件。\r\n系统找不到指定的路径。\r\n系统找不到指定的路径。\r\n");
    EXPECT_FALSE(exists("nodir"));
}

// A copy lands whole or not at all: one that fails part of the way (a full disk) leaves the file
// it was to replace as it was, and nothing beside it; a read-only file is not written over, as
// Windows refuses it; a file replaced keeps its mode.
TEST_F(FileCommands, ACopyLeavesTheOldFileWholeWhenItFails) {
    write("big.txt", std::string(200000, 'n'));
    fs::create_directories(at("Store"));
    write("Store/Codes.Txt", "the stored outline\r\n");
    write("Store/locked.txt", "read-only\r\n");
    fs::permissions(at("Store/locked.txt"), fs::perms::owner_read | fs::perms::group_read);
    write("Store/shared.txt", "shared\r\n");
    fs::permissions(at("Store/shared.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write);
    write("small.txt", "new\r\n");
    Result full;
    {
        FileSizeLimit limit(100000);
        full = run(batch({"@echo off", "copy big.txt Store\\Codes.Txt"}));
    }
    EXPECT_EQ(read("Store/Codes.Txt"), "the stored outline\r\n");
    EXPECT_EQ(full.err, "请求的操作失败。\r\n");
    Result r = run(batch(
        {"@echo off", "copy small.txt Store\\locked.txt", "copy small.txt Store\\shared.txt"}));
    EXPECT_EQ(r.err, "拒绝访问。\r\n");
    EXPECT_EQ(read("Store/locked.txt"), "read-only\r\n");
    EXPECT_EQ(read("Store/shared.txt"), "new\r\n");
    EXPECT_EQ(fs::status(at("Store/shared.txt")).permissions() & fs::perms::group_write,
              fs::perms::group_write);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(at("Store"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Codes.Txt", "locked.txt", "shared.txt"}));
}

// Nothing the interpreter writes goes through a link: a symbolic link or a hard link of the
// name is replaced by the new file, and what it led to stays as it was.
TEST_F(FileCommands, RedirectionAndCopyNeverWriteThroughALink) {
    write("mine.txt", "the user's\r\n");
    write("Tree.txt", "abc");
    const std::vector<std::string> links = {"dir.txt",  "echo.txt", "more.txt",
                                            "copy.txt", "hard.txt", "hardcopy.txt"};
    for (std::size_t i = 0; i < 4; ++i) fs::create_symlink("mine.txt", at(links[i]));
    fs::create_hard_link(at("mine.txt"), at("hard.txt"));
    fs::create_hard_link(at("mine.txt"), at("hardcopy.txt"));
    Result r = run(batch({
        "@echo off",
        "dir >dir.txt",
        "echo x>echo.txt",
        "echo y>>more.txt",
        "copy Tree.txt copy.txt",
        "echo z>hard.txt",
        "copy Tree.txt hardcopy.txt",
    }));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read("mine.txt"), "the user's\r\n");
    for (const std::string& name : links) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(at(name)));
        EXPECT_EQ(fs::hard_link_count(at(name)), 1u);
    }
    EXPECT_EQ(read("echo.txt"), "x\r\n");
    EXPECT_EQ(read("more.txt"), "y\r\n");
    EXPECT_EQ(read("copy.txt"), "abc");
    EXPECT_EQ(read("hard.txt"), "z\r\n");
    EXPECT_EQ(read("hardcopy.txt"), "abc");
}

// Only files are copied: a device would never end and a pipe would wait for a writer.
TEST_F(FileCommands, CopyOfADeviceOrAPipeCopiesNothing) {
    fs::create_symlink("/dev/zero", at("zero.txt"));
    ASSERT_EQ(mkfifo(at("pipe.txt").c_str(), 0644), 0);
    fs::create_directories(at("into"));
    Result r = run(batch({"@echo off", "copy zero.txt into", "copy pipe.txt into"}));
    EXPECT_EQ(r.err, "系统找不到指定的文件。\r\n系统找不到指定的文件。\r\n");
    EXPECT_TRUE(fs::is_empty(at("into")));
}

// del of a link removes the link: never the file it leads to, nor the files of its folder.
TEST_F(FileCommands, DelOfALinkRemovesTheLinkOnly) {
    fs::create_directories(at("folder"));
    write("folder/inside.txt", "kept");
    write("file.txt", "kept");
    fs::create_directory_symlink(at("folder"), at("folder.lnk"));
    fs::create_symlink(at("file.txt"), at("file.lnk"));
    fs::create_symlink(at("nowhere.txt"), at("dangling.lnk"));
    Result r = run(batch({"@echo off", "del folder.lnk file.lnk dangling.lnk"}));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    for (const char* name : {"folder.lnk", "file.lnk", "dangling.lnk"}) {
        EXPECT_FALSE(exists(name)) << name;
    }
    EXPECT_EQ(read("folder/inside.txt"), "kept");
    EXPECT_EQ(read("file.txt"), "kept");
}

TEST_F(FileCommands, DelGoesOnPastMissingNames) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "Codes.Txt"}) write(name, "x");
    Result r = run(batch({"@echo off", "del a.txt missing.txt c.txt", "del codes.txt learn.txt"}));
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_TRUE(exists("b.txt"));
    EXPECT_FALSE(exists("c.txt"));
    EXPECT_FALSE(exists("Codes.Txt"));
    EXPECT_EQ(r.err, "找不到 C:\\work\\missing.txt\r\n找不到 C:\\work\\learn.txt\r\n");
}

TEST_F(FileCommands, RdRemovesATreeButNothingALinkPointsTo) {
    fs::path data = home / "Application Data" / "Vantoq" / "Tolvandrick";
    fs::create_directories(data / "sub" / "deeper");
    fs::create_directories(root / "outside");
    std::ofstream(data / "Codes.Txt") << "x";
    std::ofstream(data / "sub" / "deeper" / "y.txt") << "y";
    std::ofstream(root / "outside" / "keep.txt") << "k";
    fs::create_directory_symlink(root / "outside", data / "sub" / "link");
    Result r = run(batch({
        "@echo off",
        "rd /s /q \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"",
        // Windows complains of a missing folder; Wine 8 says "成功。" instead.
        "rd /s /q \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"",
    }));
    EXPECT_FALSE(fs::exists(data));
    EXPECT_TRUE(fs::is_directory(home / "Application Data" / "Vantoq"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));
    EXPECT_EQ(r.err, "系统找不到指定的文件。\r\n");
}

TEST_F(FileCommands, RdWithoutTreeSwitchOrOfTheCurrentFolder) {
    fs::create_directories(at("full/inner"));
    fs::create_directories(at("here/deep"));
    // Without /q the question is asked; no answer on standard input is no.
    Result r = run(batch(
        {"@echo off", "rd full", "rd /s full", "cd here", "rd /s /q .", "rd /s /q \"..\\here\""}));
    EXPECT_EQ(r.out, "full, 是否确认(Y/N)? ");
    EXPECT_TRUE(isFolder("full/inner"));
    // The current folder is emptied but stays: Windows holds it open.
    EXPECT_TRUE(isFolder("here"));
    EXPECT_FALSE(exists("here/deep"));
    EXPECT_EQ(r.err,
              "目录不是空的。\r\n另一个程序正在使用此文件，进程无法访问。\r\n"
              "另一个程序正在使用此文件，进程无法访问。\r\n");
}

TEST_F(FileCommands, CdAnswersAndMovesForTheRestOfTheFile) {
    write("file.txt", "x");
    Result r = run(batch({
        "@echo off",
        "cd nothere",
        "cd file.txt",
        "cd",
        "cd /d \"\\\"",
        "cd",
        "md top",
    }));
    EXPECT_EQ(r.err, "系统找不到指定的路径。\r\n目录名称无效。\r\n");
    EXPECT_EQ(r.out, "C:\\work\r\nC:\\\r\n");
    EXPECT_TRUE(fs::is_directory(root / "top"));
}

// The listing of the data folder as the build run has it made: the drive, a folder named in
// other letter cases than on disk, then the listing into a file there. With no data folder the
// cd fails and so does the listing: nothing is written anywhere else.
TEST_F(FileCommands, FixitListsTheDataFolderAndNothingElse) {
    const std::string fixit = batch({
        "@echo off",
        "%systemdrive%",
        "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"",
        "dir >\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\path.txt\"",
    });
    Result none = run(fixit, "Fixit.bat");
    EXPECT_EQ(none.err, "系统找不到指定的路径。\r\n系统找不到指定的路径。\r\n");
    EXPECT_FALSE(fs::exists(home / "Application Data"));
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        entries.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"home", "work", "work/Fixit.bat"}));

    fs::path data = home / "Application Data" / "Vantoq" / "Tolvandrick";
    fs::create_directories(data);
    std::ofstream(data / "Codes.Txt") << "Root\r\n";
    Result r = run(fixit, "Fixit.bat");
    EXPECT_EQ(r.err, "");
    std::string listing = StandIn::read("../home/Application Data/Vantoq/Tolvandrick/path.txt");
    EXPECT_NE(listing.find(" C:\\home\\Application Data\\Vantoq\\Tolvandrick 的目录\r\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("                 6 Codes.Txt\r\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("                 0 path.txt\r\n"), std::string::npos) << listing;
    EXPECT_TRUE(exists("Fixit.bat"));
}

}  // namespace
}  // namespace tolvandrick::testing
