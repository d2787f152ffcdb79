#include "exec/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/program_exit.h"
#include "support/file_size_limit.h"
#include "support/program_fixture.h"
#include "support/unprivileged.h"

namespace tolvandrick {
namespace {

using testing::asUnprivilegedUser;
using testing::readBytes;
using testing::writeBytes;

using TextFileTest = testing::ProgramFixture;

std::vector<std::string> readAll(const char* name) {
    TextFile f;
    f.openForReading(name);
    std::vector<std::string> lines;
    // The builder's loop: a line is always read, then the end is tested.
    do {
        lines.push_back(f.readLine().str());
    } while (!f.atEnd());
    f.close();
    return lines;
}

TEST_F(TextFileTest, LineEndsAndCtrlZ) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: a line end, then an empty line
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {""}},
        {"Root\x1a\tA\n", {"Root"}},
        {"\x1a", {""}},
        {"x\n\x1ay", {"x"}},
    };
    for (const auto& c : cases) {
        writeBytes("in.txt", c.bytes);
        EXPECT_EQ(readAll("in.txt"), c.lines) << "bytes: " << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, LongLineKeepsItsFirst255BytesAndTheNextLineIsWhole) {
    std::string first(255, 'a');
    writeBytes("in.txt", first + std::string(45, 'b') + "\r\nnext\r\n");
    EXPECT_EQ(readAll("in.txt"), (std::vector<std::string>{first, "next"}));
}

TEST_F(TextFileTest, WrittenLinesEndInCrLfAndNothingElse) {
    TextFile f;
    f.openForWriting("out.txt");
    f.writeLine("@echo off");
    f.writeLine("");
    f.close();
    EXPECT_EQ(readBytes("out.txt"), "@echo off\r\n\r\n");
}

// The report's second line says what failed and names the file with its folder; the third
// what that most likely means and what to do.
TEST_F(TextFileTest, FailuresEndTheProgramWithTheRuntimeErrorReport) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int status;
        std::string detail;
        std::string meaning;
    };
    const std::string cannotWrite =
        "此文件夹不能写入，或有同名的只读文件、文件夹：请在您自己的文件夹中运行本软件";
    const std::string cannotRead = "没有读取它的权限，或它不是文件：请检查它后重试";
    writeBytes("readonly.txt", "x");
    chmod("readonly.txt", 0444);
    std::filesystem::create_directory("folder.txt");
    const std::string here = std::filesystem::current_path().string() + "/";
    const std::vector<Case> cases = {
        {"open a missing file",
         [] {
             TextFile f;
             f.openForReading("missing.txt");
         },
         2, "无法打开文件：" + here + "missing.txt", "文件已不在：可能已被其他程序移走或删除"},
        {"create over a folder",
         [] {
             TextFile f;
             f.openForWriting("folder.txt");
         },
         5, "无法创建文件：" + here + "folder.txt", cannotWrite},
        // A POSIX system opens a folder for reading and fails only at the first read.
        {"open a folder",
         [] {
             TextFile f;
             f.openForReading("FOLDER.TXT");
         },
         5, "无法打开文件：" + here + "folder.txt", cannotRead},
        {"create in a missing folder",
         [] {
             TextFile f;
             f.openForWriting("nope\\x.txt");
         },
         2, "无法创建文件：" + here + "nope/x.txt", "要写入它的文件夹已不在：可能已被移走或删除"},
        {"close on a full disk",
         [] {
             TextFile f;
             f.openForWriting("full.txt");
             testing::FileSizeLimit full(100);
             f.write(std::string(200, 'x'));
             f.close();
         },
         101, "无法关闭文件：" + here + "full.txt", "磁盘可能已满：请腾出空间后重试"},
        {"create over a read-only file",
         [] {
             TextFile f;
             f.openForWriting("readonly.txt");
         },
         5, "无法创建文件：" + here + "readonly.txt", cannotWrite},
    };
    // As a user: root would write past the read-only file's mode.
    asUnprivilegedUser(workDir, [&] {
        for (const auto& c : cases) {
            try {
                c.act();
                ADD_FAILURE() << c.what << ": no failure";
            } catch (const ProgramExit& exit) {
                EXPECT_EQ(exit.status, c.status) << c.what;
                EXPECT_EQ(exit.report, "Runtime error " + std::to_string(c.status) + "\r\n" +
                                           c.detail + "\r\n" + c.meaning + "\r\n")
                    << c.what;
            }
        }
    });
}

// The program writes only files of its own: a link of the name is replaced by a new file, and
// what it led to stays as it was.
TEST_F(TextFileTest, WritingReplacesALinkAndLeavesWhatItLedTo) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        std::function<void()> link;
    };
    writeBytes("mine.txt", "the user's own\r\n");
    const std::vector<Case> cases = {
        {"a symbolic link", [] { fs::create_symlink("mine.txt", "out.txt"); }},
        {"a symbolic link that leads nowhere",
         [] { fs::create_symlink("nowhere/missing.txt", "out.txt"); }},
        {"a hard link", [] { fs::create_hard_link("mine.txt", "out.txt"); }},
        {"a symbolic link to a folder", [] { fs::create_directory_symlink(".", "out.txt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.link();
        TextFile f;
        f.openForWriting("out.txt");
        f.writeLine("ours");
        f.close();
        EXPECT_FALSE(fs::is_symlink("out.txt"));
        EXPECT_EQ(fs::hard_link_count("out.txt"), 1u);
        EXPECT_EQ(readBytes("out.txt"), "ours\r\n");
        EXPECT_EQ(readBytes("mine.txt"), "the user's own\r\n");
        EXPECT_FALSE(fs::exists("nowhere"));
        fs::remove("out.txt");
    }
    // Reading goes through a link: it changes nothing.
    fs::create_symlink("mine.txt", "in.txt");
    EXPECT_EQ(readAll("in.txt"), (std::vector<std::string>{"the user's own"}));
}

// A pipe or a device of the name is no file: refused at once, never waited on or written to.
TEST_F(TextFileTest, APipeOrADeviceIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
    std::filesystem::create_symlink("/dev/zero", "device.txt");
    struct Case {
        const char* name;
        bool writing;
    };
    // A link to a device written is replaced, as any link.
    for (const Case& c : {Case{"pipe.txt", false}, Case{"pipe.txt", true}, {"device.txt", false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.writing ? " for writing" : " for reading"));
        try {
            TextFile f;
            if (c.writing) f.openForWriting(c.name);
            if (!c.writing) f.openForReading(c.name);
            ADD_FAILURE() << "opened";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.status, 5);
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo("pipe.txt"));
}

}  // namespace
}  // namespace tolvandrick
