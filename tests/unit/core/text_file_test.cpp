#include "core/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/program_exit.h"
#include "support/program_fixture.h"

namespace tolvandrick {
namespace {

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

// The report's second line says what failed and names the file with its folder.
TEST_F(TextFileTest, FailuresEndTheProgramWithTheRuntimeErrorReport) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int status;
        std::string detail;
    };
    writeBytes("readonly.txt", "x");
    chmod("readonly.txt", 0444);
    std::filesystem::create_directory("folder.txt");
    const std::string here = std::filesystem::current_path().string() + "/";
    const bool root = geteuid() == 0;
    std::vector<Case> cases = {
        {"open a missing file",
         [] {
             TextFile f;
             f.openForReading("missing.txt");
         },
         2, "无法打开文件：" + here + "missing.txt"},
        {"create over a folder",
         [] {
             TextFile f;
             f.openForWriting("folder.txt");
         },
         5, "无法创建文件：" + here + "folder.txt"},
        // A POSIX system opens a folder for reading and fails only at the first read.
        {"open a folder",
         [] {
             TextFile f;
             f.openForReading("FOLDER.TXT");
         },
         5, "无法打开文件：" + here + "folder.txt"},
        {"create in a missing folder",
         [] {
             TextFile f;
             f.openForWriting("nope\\x.txt");
         },
         2, "无法创建文件：" + here + "nope/x.txt"},
    };
    if (!root) {
        cases.push_back({"create over a read-only file",
                         [] {
                             TextFile f;
                             f.openForWriting("readonly.txt");
                         },
                         5, "无法创建文件：" + here + "readonly.txt"});
    }
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.status, c.status) << c.what;
            EXPECT_EQ(exit.report,
                      "Runtime error " + std::to_string(c.status) + "\r\n" + c.detail + "\r\n")
                << c.what;
        }
    }
}

}  // namespace
}  // namespace tolvandrick
