#include "core/working_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvandrick {
namespace {

TEST(WorkingFiles, TheRunnersBatchFileIsToldFromAnyOther) {
    struct Case {
        const char* bytes;
        bool runners;
    };
    const std::vector<Case> cases = {
        {"@echo off\r\nchcp 936\r\ndel Open.bat\r\n", true},
        {"@echo off\r\n\r\ndel Open.bat\r\n", true},  // an empty command
        {"@echo off\r\nmd \"a b\\c\"\r\ndel Open.bat\r\n", true},
        {"@echo off\r\nchcp 936\r\ndel Open.bat", false},  // no line end after the last line
        {"@echo off\nchcp 936\ndel Open.bat\n", false},
        {"@echo off\r\nchcp 936\r\nrem mine\r\ndel Open.bat\r\n", false},
        {"@echo off\r\ndel Open.bat\r\n", false},  // two lines
        {"@ECHO OFF\r\nchcp 936\r\ndel Open.bat\r\n", false},
        {"@echo off\r\nchcp 936\r\ndel open.bat\r\n", false},
        {"@echo off\r\nchcp 936\r\ndel Open.bat\r\n\r\n", false},
        {"@echo off\r\nchcp\r936\r\ndel Open.bat\r\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(working::isRunnerBatch(c.bytes), c.runners) << ::testing::PrintToString(c.bytes);
    }
    std::string written;
    for (std::string_view line : working::runnerBatchLines("title x")) {
        written += std::string(line) + "\r\n";
    }
    EXPECT_EQ(written, "@echo off\r\ntitle x\r\ndel Open.bat\r\n");
    EXPECT_TRUE(working::isRunnerBatch(written));
}

TEST(WorkingFiles, TheCleanUpNamesOnlyTheFilesGivenAndNothingRunsForNone) {
    EXPECT_EQ(working::cleanUpCommand({}), "");
    EXPECT_EQ(working::cleanUpCommand({"learn.txt"}), "del learn.txt");
    EXPECT_EQ(working::cleanUpCommand({"codes.txt", "learn.txt", "path.txt", "fixit.bat"}),
              "del codes.txt learn.txt path.txt fixit.bat");
}

TEST(WorkingFiles, OwnFilesAreNamedInAnyLetterCaseAndGoWhenDisowned) {
    working::OwnFiles own;
    EXPECT_FALSE(own.holds("Codes.Txt"));
    own.wrote("Codes.Txt");
    own.wrote("CODES.TXT");
    own.wrote("Path.Txt");
    EXPECT_TRUE(own.holds("codes.txt"));
    EXPECT_TRUE(own.holds("PATH.TXT"));
    EXPECT_FALSE(own.holds("Learn.Txt"));
    own.disown("codes.txt");
    EXPECT_FALSE(own.holds("Codes.Txt"));
    EXPECT_TRUE(own.holds("Path.Txt"));
    own.wrote("Codes.Txt");
    EXPECT_TRUE(own.holds("Codes.Txt"));
}

}  // namespace
}  // namespace tolvandrick
