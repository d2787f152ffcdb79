#include "platform/posix/child_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/host.h"
#include "support/temporary_folder.h"

namespace tolvandrick::posix {
namespace {

namespace fs = std::filesystem;

TEST(ChildStartTest, BatchNameOfTheCommandLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"Open.bat\"  ", "Open.bat"},
        {"\"fixit.bat\"  ", "fixit.bat"},
        {"\"with blank.bat\"  ", "with blank.bat"},
        {"Open.bat  ", "Open.bat"},
        {"  \"lead.bat\"", "lead.bat"},
        {"\"unclosed.bat", "unclosed.bat"},
        {"", ""},
    };
    for (const auto& [line, name] : cases) EXPECT_EQ(batchNameOf(line), name) << line;
}

struct RecordingHandover : TerminalHandover {
    void handOver() override { steps += "out "; }
    void takeBack() override { steps += "back "; }
    void stopWhileHandedOver() override { steps += "stop "; }
    std::string steps;
};

class ChildStartRun : public testing::InTemporaryFolder {
  protected:
    static void writeBatch(const char* name) { std::ofstream(name) << "@echo off\r\n"; }
    // interpreter.log as key and the rest of each line
    static std::map<std::string, std::string> interpreterLog() {
        std::map<std::string, std::string> entries;
        std::ifstream log("interpreter.log");
        for (std::string line; std::getline(log, line);) {
            auto blank = line.find(' ');
            entries[line.substr(0, blank)] = line.substr(blank + 1);
        }
        return entries;
    }

    RecordingHandover terminal;
};

TEST_F(ChildStartRun, InterpreterRunsTheBatchFileHereAndIsWaitedFor) {
    writeBatch("Open.bat");
    PosixChildStarter starter(TOLVANDRICK_FAKE_INTERPRETER, terminal);
    EXPECT_TRUE(starter.runAndWait("\"Open.bat\"  "));
    auto log = interpreterLog();
    EXPECT_EQ(log["arguments"], "1");
    EXPECT_EQ(log["batch"], hostFileName("Open.bat"));
    EXPECT_EQ(fs::path(log["cwd"]), workDir);
    EXPECT_EQ(log["SigBlk:"].find_first_not_of("\t0"), std::string::npos)
        << "the child must not inherit blocked signals: " << log["SigBlk:"];
    EXPECT_FALSE(fs::exists("Open.bat")) << "runAndWait returned before the child ended";
    EXPECT_EQ(terminal.steps, "out back ");
}

TEST_F(ChildStartRun, NameIsResolvedByTheHostNameRules) {
    writeBatch("Fixit.bat");
    const std::string resolved = hostFileName("fixit.bat");  // before the child deletes it
    EXPECT_EQ(resolved, "Fixit.bat");
    PosixChildStarter starter(TOLVANDRICK_FAKE_INTERPRETER, terminal);
    EXPECT_TRUE(starter.runAndWait("\"fixit.bat\"  "));
    EXPECT_EQ(interpreterLog()["batch"], resolved);
}

TEST_F(ChildStartRun, ChildIsToldTheCharsetOfTheProgramsLocale) {
    setenv("TOLVANDRICK_CHARSET", "from-an-earlier-run", 1);
    writeBatch("Open.bat");
    PosixChildStarter told(TOLVANDRICK_FAKE_INTERPRETER, terminal, "GB18030");
    EXPECT_TRUE(told.runAndWait("\"Open.bat\"  "));
    EXPECT_EQ(interpreterLog()["env"], "TOLVANDRICK_CHARSET=GB18030;");  // the new one only

    unsetenv("TOLVANDRICK_CHARSET");
    writeBatch("Open.bat");
    PosixChildStarter untold(TOLVANDRICK_FAKE_INTERPRETER, terminal);
    EXPECT_TRUE(untold.runAndWait("\"Open.bat\"  "));
    EXPECT_EQ(interpreterLog().count("env"), 0u);
}

TEST_F(ChildStartRun, MissingInterpreterIsAFailedStartAndLeavesTheBatchFile) {
    writeBatch("Open.bat");
    PosixChildStarter starter((workDir / "no-such-interpreter").string(), terminal);
    EXPECT_FALSE(starter.runAndWait("\"Open.bat\"  "));
    EXPECT_TRUE(fs::exists("Open.bat"));
    EXPECT_EQ(terminal.steps, "out back ");
}

}  // namespace
}  // namespace tolvandrick::posix
