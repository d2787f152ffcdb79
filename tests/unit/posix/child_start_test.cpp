#include "platform/posix/child_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files.h"
#include "platform/posix/cpu_pinning.h"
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
    void handOver(ChildNeeds needs) override {
        steps += needs == ChildNeeds::kTerminal ? "out " : "output ";
    }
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
    EXPECT_TRUE(starter.runAndWait("\"Open.bat\"  ", {}));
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
    EXPECT_TRUE(starter.runAndWait("\"fixit.bat\"  ", {}));
    EXPECT_EQ(interpreterLog()["batch"], resolved);
}

TEST_F(ChildStartRun, ChildIsToldTheCharsetOfTheProgramsLocale) {
    setenv("TOLVANDRICK_CHARSET", "from-an-earlier-run", 1);
    writeBatch("Open.bat");
    PosixChildStarter told(TOLVANDRICK_FAKE_INTERPRETER, terminal, "GB18030");
    EXPECT_TRUE(told.runAndWait("\"Open.bat\"  ", {}));
    EXPECT_EQ(interpreterLog()["env"], "TOLVANDRICK_CHARSET=GB18030;");  // the new one only

    unsetenv("TOLVANDRICK_CHARSET");
    writeBatch("Open.bat");
    PosixChildStarter untold(TOLVANDRICK_FAKE_INTERPRETER, terminal);
    EXPECT_TRUE(untold.runAndWait("\"Open.bat\"  ", {}));
    EXPECT_EQ(interpreterLog().count("env"), 0u);
}

// The CPUs a process may run on, as the kernel lists them.
std::string allowedCpus() {
    cpu_set_t cpus;
    sched_getaffinity(0, sizeof cpus, &cpus);
    return cpuList(cpus);
}

void allowCpus(const std::string& list) {
    cpu_set_t cpus;
    ASSERT_TRUE(readCpuList(list, cpus)) << list;
    ASSERT_EQ(sched_setaffinity(0, sizeof cpus, &cpus), 0);
}

// Born on the program's CPU, the child is handed the CPUs the program may run on, to take them
// back itself; the program has them back once the child has ended. A program on one CPU alone
// pins nothing and hands nothing down, nor what it was handed itself.
TEST_F(ChildStartRun, ChildIsBornOnTheProgramsCpuAndHandedItsCpus) {
    const std::string all = allowedCpus();
    setenv("TOLVANDRICK_CPUS", "from-an-earlier-run", 1);
    PosixChildStarter starter(TOLVANDRICK_FAKE_INTERPRETER, terminal);
    cpu_set_t cpus;
    readCpuList(all, cpus);
    if (CPU_COUNT(&cpus) > 1) {
        writeBatch("Open.bat");
        EXPECT_TRUE(starter.runAndWait("\"Open.bat\"  ", {}));
        auto log = interpreterLog();
        EXPECT_EQ(log["cpus"], all);
        cpu_set_t born;
        ASSERT_TRUE(readCpuList(log["born-on"], born)) << log["born-on"];
        EXPECT_EQ(CPU_COUNT(&born), 1) << log["born-on"];
        EXPECT_EQ(allowedCpus(), all);
    }
    const std::string one = std::to_string(sched_getcpu());
    allowCpus(one);
    writeBatch("Open.bat");
    EXPECT_TRUE(starter.runAndWait("\"Open.bat\"  ", {}));
    auto log = interpreterLog();
    EXPECT_EQ(log.count("cpus"), 0u);
    EXPECT_EQ(log["born-on"], one);
    allowCpus(all);
    unsetenv("TOLVANDRICK_CPUS");
}

TEST(CpuList, ListsAndReadsCpusAsTheKernelDoes) {
    for (const char* list : {"0", "3", "0-3", "0-3,8", "1,3,5-7,1023"}) {
        cpu_set_t cpus;
        ASSERT_TRUE(readCpuList(list, cpus)) << list;
        EXPECT_EQ(cpuList(cpus), list);
    }
    for (const char* bad : {"", "x", "3-1", "1,,2", "1-", "-1", "1,", "1024", "0 1"}) {
        cpu_set_t cpus;
        EXPECT_FALSE(readCpuList(bad, cpus)) << bad;
    }
}

TEST_F(ChildStartRun, MissingInterpreterIsAFailedStartAndLeavesTheBatchFile) {
    writeBatch("Open.bat");
    PosixChildStarter starter((workDir / "no-such-interpreter").string(), terminal);
    EXPECT_FALSE(starter.runAndWait("\"Open.bat\"  ", {}));
    EXPECT_TRUE(fs::exists("Open.bat"));
    EXPECT_EQ(terminal.steps, "out back ");
}

}  // namespace
}  // namespace tolvandrick::posix
