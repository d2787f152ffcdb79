#include "platform/posix/child_start.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/files.h"
#include "platform/posix/cpu_pinning.h"
#include "platform/posix/kept_spellings.h"
#include "support/temporary_folder.h"

namespace tolvandrick::posix {
namespace {

namespace fs = std::filesystem;

// Quotes and the blanks around the name are dropped, but blanks inside quotes stay: "with
// blank.bat" followed by two blanks gives with blank.bat. Without a closing quote the name runs to
// the end.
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
            // Only the first blank splits, so a value such as a path keeps its own blanks.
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
    // Until the stand-in sets its own mask, first thing, nothing the program handles can reach
    // it: a stop request before it runs would hold the program in its start.
    const unsigned long long blocked = std::stoull(log["blocked"], nullptr, 16);
    for (int signal : {SIGINT, SIGTSTP, SIGWINCH}) {
        EXPECT_NE(blocked >> (signal - 1) & 1, 0u) << "signal " << signal << ": " << log["blocked"];
    }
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

// ASSERT_* needs a function returning void, and a failure leaves only this helper, not the test
// that called it.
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
    // Each list must survive the round trip unchanged: "1,3,5-7,1023" sets six CPUs and is written
    // back with 5 to 7 as a range. 1023 is the last CPU a cpu_set_t holds, hence 1024 among the
    // bad ones.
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

// A build's md makes a new name: the child is told when nothing in its folder spells it in any
// letter case, as the program knows from the folders it watches, so that the stand-in does not
// read the folder itself; a twin there, or made meanwhile by anyone, is left for the stand-in
// to find. Such a child gets the terminal's output only; any other command ends the making.
TEST_F(ChildStartRun, ABuildsNewNameIsHandedDownUnlessATwinMayBeThere) {
    fs::create_directories("Made");
    fs::create_directories("sub");
    fs::create_directories("elsewhere/Moved");
    struct Case {
        const char* what;
        const char* folder;  // as the interpreter reads the md command's argument
        std::function<void()> meanwhile;
        const char* handed;  // "" for none
    };
    const std::vector<Case> cases = {
        {"a new name in the working folder", "First", [] {}, "First"},
        {"a twin there from the start", "MADE", [] {}, ""},
        {"a twin made meanwhile", "Later", [] { fs::create_directory("LATER"); }, ""},
        {"a new name below", "sub\\Inner", [] {}, "sub/Inner"},
        {"a twin moved in meanwhile", "sub\\moved",
         [] { fs::rename("elsewhere/Moved", "sub/Moved"); }, ""},
        {"a file for a twin", "note.TXT", [] { std::ofstream("note.txt") << "x"; }, ""},
    };
    PosixChildStarter starter(TOLVANDRICK_FAKE_INTERPRETER, terminal);
    for (const Case& c : cases) {
        c.meanwhile();
        terminal.steps.clear();
        writeBatch("Open.bat");
        EXPECT_TRUE(starter.runAndWait("\"Open.bat\"  ", BatchFacts{c.folder})) << c.what;
        auto log = interpreterLog();
        EXPECT_EQ(log["new-name"], c.handed) << c.what;
        EXPECT_EQ(terminal.steps, "output back ") << c.what;
    }
    terminal.steps.clear();
    writeBatch("Open.bat");
    EXPECT_TRUE(starter.runAndWait("\"Open.bat\"  ", {}));
    EXPECT_EQ(interpreterLog().count("new-name"), 0u);
    EXPECT_EQ(terminal.steps, "out back ");
    keptSpellings::beforeKey();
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
