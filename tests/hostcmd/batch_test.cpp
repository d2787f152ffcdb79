// Reading batch lines: percent signs, quotes, carets and the operators between commands.

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "stand_in.h"

namespace tolvandrick::testing {
namespace {

using BatchLines = StandIn;

TEST_F(BatchLines, PercentSignsExpandAsInABatchFile) {
    environment["FOO"] = "bar";
    environment["Mixed_Case"] = "v";
    environment["CHINESE"] = cp936ToUtf8("运行").value();
    struct Case {
        std::string expression;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"%FOO%", "bar"},
        {"%foo%", "bar"},  // names in any letter case
        {"%MIXED_CASE%", "v"},
        {"%chinese%", "运行"},  // a host value arrives in CP936
        {"%%", "%"},
        {"100%%", "100%"},
        {"%UNDEFINED%x", "x"},
        {"50%", "50"},  // a lone percent sign is removed
        {"a%b", "ab"},
        {"%0", "Open.bat"},
        {"%1", ""},
        {"%~f0", "C:\\work\\Open.bat"},
        {"%~dp0", "C:\\work\\"},
        {"%~nx0", "Open.bat"},
        {"%userprofile%", "C:\\home"},  // the home folder when the variable is not set
        {"%SystemDrive%", "C:"},
        {"%cd%", "C:\\work"},
    };
    std::string lines = "@echo off\r\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        lines += "echo [" + cases[i].expression + "]>e" + std::to_string(i) + ".txt\r\n";
    }
    Result r = run(lines);
    EXPECT_EQ(r.err, "");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(read("e" + std::to_string(i) + ".txt"), "[" + cases[i].value + "]\r\n")
            << cases[i].expression;
    }
}

// Without an absolute HOME the profile is the account's home, never the root of the disk.
TEST_F(BatchLines, UserProfileWithoutAnAbsoluteHomeIsTheAccountsHome) {
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    std::string expected = std::string("C:") + account->pw_dir;
    std::replace(expected.begin(), expected.end(), '/', '\\');
    for (const char* given : std::vector<const char*>{"", "relative/home", nullptr}) {
        SCOPED_TRACE(given ? given : "unset");
        if (given) {
            environment["HOME"] = given;
        } else {
            environment.erase("HOME");
        }
        Result r = run(batch({"@echo off", "echo [%userprofile%]>profile.txt"}));
        EXPECT_EQ(read("profile.txt"), "[" + expected + "]\r\n");
    }
}

TEST_F(BatchLines, QuotesAndCaretsMakeOperatorsPlain) {
    Result r = run(batch({
        "@echo off",
        "md \"R&D\"",
        "md \"q & md notmade\"",
        "md one & md two",
        "md e1 ^& md e2",
        "echo \"a|b>c\"^&x^>y>quoted.txt",
        "md 過",            // second byte "^"
        "md 遼",            // second byte "|"
        "md \"運\\幸\"",    // second byte "\", then a real one
        "md x^遼y",         // a caret before a character takes it whole, "|" and all
        "echo t>r^遼.txt",  // in a redirection's name too
        "md y^過",          // nor is its second byte a caret that goes on to the next line
        "md z",
        "md first && md second",
        "md \"bad?\" && md skipped",
        "md \"bad?\" || md rescued",
        "md \"bad?\" 2>nul",
        "echo one>acc.txt",
        "echo two >>acc.txt",
        "echo abc2>glued.txt",  // a digit glued to the word before is text, not a handle
        "echo left|echo right>piped.txt",
        "rem md remark & md alsoremark",
        ":label",
        "md cont^",
        "inued",
        "md x^甲^",  // a caret after a character whose second byte could lead one goes on too
        "tail",
    }));
    for (const char* made :
         {"R&D", "q & md notmade", "one", "two", "e1", "&", "md", "e2", "過", "遼", "運/幸", "x遼y",
          "y過", "z", "first", "second", "rescued", "continued", "x甲tail"}) {
        EXPECT_TRUE(isFolder(made)) << made;
    }
    for (const char* absent : {"notmade", "skipped", "remark", "alsoremark", "cont"}) {
        EXPECT_FALSE(exists(absent)) << absent;
    }
    EXPECT_EQ(read("quoted.txt"), "\"a|b>c\"&x>y\r\n");
    EXPECT_EQ(read("r遼.txt"), "t\r\n");
    EXPECT_EQ(read("acc.txt"), "one\r\ntwo \r\n");
    EXPECT_EQ(read("glued.txt"), "abc2\r\n");
    EXPECT_EQ(read("piped.txt"), "right\r\n");
    EXPECT_EQ(r.out, "");  // "left" went into the pipe
    // Two complaints: the third went to nul.
    EXPECT_EQ(r.err, "文件名、目录名或卷标语法不正确。\r\n文件名、目录名或卷标语法不正确。\r\n");
}

TEST_F(BatchLines, UnknownCommandsAreNamedAndTheNextLineRuns) {
    Result r = run(batch({"@echo off", "foo bar", "%systemdrive%", "C:", "md after"}));
    EXPECT_EQ(r.err, "'foo' 不是内部或外部命令，也不是可运行的程序\r\n或批处理文件。\r\n");
    EXPECT_TRUE(isFolder("after"));
    EXPECT_EQ(r.status, 0);
}

TEST_F(BatchLines, EchoOnShowsEachCommandBehindThePrompt) {
    Result r = run(batch({"md x", "@md y", "echo off", "md z"}));
    EXPECT_EQ(r.out, "\r\nC:\\work>md x\r\n\r\nC:\\work>echo off\r\n");
}

// Windows opens the batch file afresh for every line, so one that deletes itself ends with
// "the batch file cannot be found" and runs nothing after. Wine 8 reads on and says nothing.
TEST_F(BatchLines, ABatchFileThatDeletesItselfEndsThere) {
    Result r = run(batch({"@echo off", "md before", "del Open.bat", "md after"}));
    EXPECT_FALSE(exists("Open.bat"));
    EXPECT_TRUE(isFolder("before"));
    EXPECT_FALSE(exists("after"));
    EXPECT_EQ(r.err, "找不到批处理文件。\r\n");
}

TEST_F(BatchLines, ABatchFileFoundAgainAfterCdRunsOn) {
    // The file is held by its full name, so a cd elsewhere does not lose it.
    std::filesystem::create_directories(at("sub"));
    run(batch({"@echo off", "cd sub", "md inner"}));
    EXPECT_TRUE(isFolder("sub/inner"));
}

}  // namespace
}  // namespace tolvandrick::testing
