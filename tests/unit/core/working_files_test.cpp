/*
 * Gives byte strings to the functions that judge and build the batch files and compares their
 * answers with literal bytes; no file is touched. Whole and cut contents stand beside near misses,
 * which shows how exact a match has to be. Lines that the builders return are joined with CR LF,
 * checked against the expected text and then judged as well, so builder and judge are held to the
 * same bytes.
 */
#include "core/working_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvandrick {
namespace {

// Whole, empty, or cut anywhere (a kill, a full disk): what the runner writes, whatever the
// command. A cut in or behind the command leaves a batch file anybody could have written, which
// only the record of the runner's writing tells apart.
TEST(WorkingFiles, TheRunnersBatchFileIsToldFromAnyOther) {
    struct Case {
        std::string bytes;
        bool runners;
    };
    // Accepted bytes are a start of the header line, one command of up to 255 bytes and the del
    // line, with CR LF between them. So "rem mine" passes as a command whose del line has not come
    // yet, and "del Open.bat" straight after the header is itself read as the command. A lone LF,
    // or a CR inside the command, is refused.
    const std::vector<Case> cases = {
        {"@echo off\r\nchcp 936\r\ndel Open.bat\r\n", true},
        {"@echo off\r\n\r\ndel Open.bat\r\n", true},  // an empty command
        {"@echo off\r\nmd \"a b\\c\"\r\ndel Open.bat\r\n", true},
        {"", true},
        {"@ech", true},
        {"@echo off\r", true},
        {"@echo off\r\nchcp 936\r\nd", true},
        {"@echo off\r\nchcp 936\r\ndel Op", true},
        {"@echo off\r\nchcp 936\r\ndel Open.bat", true},
        {"@echo off\r\nchcp 936\r\ndel Open.bat\r", true},
        {"@echo off\r\n" + std::string(255, 'x') + "\r\ndel Open.bat\r\n", true},
        {"@echo off\r\n" + std::string(256, 'x') + "\r\ndel Open.bat\r\n", false},  // too long
        {"@echo off\r\nmd \"Ro", true},
        {"@echo off\r\nstart notepad", true},
        {"@echo off\r\nrem mine\r\n", true},
        {"@echo off\r\nmd \"Root\"\r", true},
        {"@echo off\r\ndel Open.bat\r\n", true},
        {"@echo off\r\n" + std::string(255, 'x'), true},
        {"@echo off\r\n" + std::string(256, 'x'), false},  // longer than any command
        {"@echo off\nchcp 936\ndel Open.bat\n", false},
        {"@echo off\r\nchcp 936\r\nrem mine\r\ndel Open.bat\r\n", false},
        {"@ECHO OFF\r\nchcp 936\r\ndel Open.bat\r\n", false},
        {"@echo off\r\nchcp 936\r\ndel open.bat\r\n", false},
        {"@echo off\r\nchcp 936\r\ndel Open.bat\r\n\r\n", false},
        {"@echo off\r\nchcp\r936\r\ndel Open.bat\r\n", false},
        {"@echo on", false},
        {"rem", false},
    };
    for (const auto& c : cases) {
        // PrintToString escapes CR and LF, so a failing case can be read in the log.
        EXPECT_EQ(working::isRunnerBatch(c.bytes), c.runners) << ::testing::PrintToString(c.bytes);
    }
    std::string written;
    for (std::string_view line : working::runnerBatchLines("title x")) {
        written += std::string(line) + "\r\n";
    }
    EXPECT_EQ(written, "@echo off\r\ntitle x\r\ndel Open.bat\r\n");
    EXPECT_TRUE(working::isRunnerBatch(written));
}

// Fixit.bat as the build run writes it, and as it wrote it before, whole or cut.
TEST(WorkingFiles, FixitBatIsToldByEitherOfItsShapes) {
    std::string today;
    for (std::string_view line : working::fixitLines()) today += std::string(line) + "\r\n";
    EXPECT_EQ(today,
              "@echo off\r\n%systemdrive%\r\n"
              "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"\r\n"
              "dir >\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\path.txt\"\r\n");
    const std::string before =
        "@echo off\r\n%systemdrive%\r\n"
        "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"\r\n"
        "dir >path.txt\r\n";
    std::string changed = today;
    // Byte 30 is the percent sign before userprofile: 0x25 becomes 0x05. The length stays the
    // same, so only a comparison of contents can refuse it.
    changed[30] ^= 0x20;
    // The cut at 70 falls in the cd line, which both shapes share; the cut of the earlier shape
    // ends in "dir >path.tx", which fits that shape alone.
    const std::pair<std::string, bool> cases[] = {
        {today, true},
        {before, true},
        {"", true},
        {today.substr(0, 70), true},
        {before.substr(0, before.size() - 3), true},
        {today + "rem\r\n", false},
        {before + "\r\n", false},
        {changed, false},
        {"@echo off\r\ndir\r\n", false},
    };
    for (const auto& [bytes, fixit] : cases) {
        EXPECT_EQ(working::isFixitBatch(bytes), fixit) << ::testing::PrintToString(bytes);
    }
}

TEST(WorkingFiles, ALeadingPartIsAnyCutFromTheStart) {
    EXPECT_TRUE(working::isLeadingPart("", "abc"));
    EXPECT_TRUE(working::isLeadingPart("ab", "abc"));
    EXPECT_TRUE(working::isLeadingPart("abc", "abc"));
    EXPECT_FALSE(working::isLeadingPart("abcd", "abc"));
    // Being found inside the whole is not enough: the part has to begin where the whole begins.
    EXPECT_FALSE(working::isLeadingPart("b", "abc"));
    EXPECT_FALSE(working::isLeadingPart("abd", "abc"));
}

TEST(WorkingFiles, TheCleanUpNamesOnlyTheFilesGivenAndNothingRunsForNone) {
    // With no names the result is empty, not a bare "del".
    EXPECT_EQ(working::cleanUpCommand({}), "");
    EXPECT_EQ(working::cleanUpCommand({"learn.txt"}), "del learn.txt");
    EXPECT_EQ(working::cleanUpCommand({"codes.txt", "learn.txt", "path.txt", "fixit.bat"}),
              "del codes.txt learn.txt path.txt fixit.bat");
}

}  // namespace
}  // namespace tolvandrick
