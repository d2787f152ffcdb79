// The command line of each build: what each argument list answers, in which language, on which
// stream, with which status.

#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tolvandrick::testing {
namespace {

// Passes argument lists to answerCommandLine as plain data and checks the fields of the answer it
// returns, so no program has to be started and no output captured. A setting built by gnu() or
// windows() fixes the rules, the language and the data folder of each call. Most tests walk a
// table of cases and compare either the whole text or chosen parts of it. The tests share nothing
// but constants, so they can run in any order. The licence test ties the expected version texts to
// the licence file on disk.
const std::string kData = "~/Application Data/Vantoq/Tolvandrick";
// The variable stays unexpanded: the help has to show this text as it stands, so the test needs no
// real home folder.
const std::string kWindowsData = "%USERPROFILE%\\Application Data\\Vantoq\\Tolvandrick";

// Rules and data folder go together here, so a case chooses only the language and cannot mix one
// build's folder with the other's rules.
CommandLineSetting gnu(Language language) {
    return {CommandLineRules::kGnu, language, kData};
}
CommandLineSetting windows(Language language) {
    return {CommandLineRules::kWindows, language, kWindowsData};
}

const std::string kEnglishVersion =
    "tolvandrick 1.0.1.0\n"
    "Vantoq_Kesrin Quick Folder Maker, Second Anniversary Special Edition\n"
    "Copyright (c) 2026 Vantoq System Tools and the Tolvandrick developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
const std::string kChineseVersion =
    "tolvandrick 1.0.1.0\n"
    "Vantoq_Kesrin快速创建文件夹 二周年特别版\n"
    "版权所有 (c) 2026 Vantoq系统工具及 Tolvandrick 开发者\n"
    "许可证：MIT <https://opensource.org/licenses/MIT>\n"
    "本软件是自由软件：您可以自由地修改和重新发布它。\n"
    "在法律允许的范围内，不提供任何担保。\n";

// Without a newline, find gives npos and substr returns the whole text, so a one-row answer works
// too.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Every row fits a terminal of 80 columns (a Chinese character is two bytes and two columns),
// and all of them a window of 22 rows with the row below them, the next prompt or the key a
// console window of its own waits for.
void expectRowsFit(const std::string& text) {
    std::size_t rows = 0;
    // Only rows ended by a newline are measured and counted. For "ab\ncd\n" the ends are 2 and 5,
    // then at is 6, the search fails and rows is 2; text behind the last newline would go
    // unchecked.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        // The length excludes the newline and counts bytes, which equal columns only in the
        // two-byte encoding; a row of exactly 80 passes.
        EXPECT_LE(end - at, 80u) << text.substr(at, end - at);
        ++rows;
    }
    // 21 rows and the one below them make the 22 of the window.
    EXPECT_LE(rows, 21u) << text;
}

TEST(CommandLine, HelpNamesTheMenuTheWorkingFilesTheDataDirectoryAndWhereToReadMore) {
    struct Case {
        CommandLineSetting setting;
        std::vector<std::string> arguments;
        std::string usage;
        std::vector<std::string> parts;  // each somewhere in the help
        std::string absent;              // nowhere in it
    };
    // Looked for in the help of every case, whatever the language, since file names are not
    // translated.
    const std::vector<std::string> files = {"Open.bat", "Fixit.bat", "Path.Txt", "Learn.Txt",
                                            "Codes.Txt"};
    // "--he" stands for "--help", so a shortened long option has to work. The absent text is what
    // belongs to the other build: "/?" for GNU, the manual page for Windows.
    const Case cases[] = {
        {gnu(Language::kEnglish),
         {"--help"},
         "Usage: tolvandrick [OPTION]",
         {"  [1]  write the tutorial", "  [4]  remove the data folder", "  [0]  delete",
          "\nData folder (where the code file is kept):\n  " + kData + "\n", "  --version  ",
          "\nThe manual page: man tolvandrick\n"},
         "/?"},
        {gnu(Language::kChinese),
         {"--he"},
         "用法：tolvandrick [选项]",
         {"  [1]:学习创建  写出教程文件", "  [2]:创建代码", "  [3]:开始创建", "  [4]:绿色卸载",
          "  [0]:退出软件", "\n数据目录（保存的代码文件）：" + kData + "\n", "  --version  ",
          "\n完整说明见手册页：man tolvandrick\n"},
         "/?"},
        {windows(Language::kEnglish),
         {"/?"},
         "Usage: tolvandrick [/?]",
         {"  [3]  make the folders", kWindowsData + "\n", "  /?, -?, -h, --help  show this help",
          "a file dropped onto the program, is left alone"},
         "man tolvandrick"},
        {windows(Language::kChinese),
         {"-h"},
         "用法：tolvandrick [/?]",
         {"  [3]:开始创建", kWindowsData + "\n", "  /?, -?, -h, --help  显示本帮助并退出",
          "拖放到本程序上的文件"},
         "man tolvandrick"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer help = answerCommandLine(c.arguments, c.setting);
        SCOPED_TRACE(c.usage);
        EXPECT_FALSE(help.interactive);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.complaint, "");
        // The usage has to be the complete first row, while the parts below may stand anywhere in
        // the text.
        EXPECT_EQ(firstLine(help.output), c.usage);
        for (const std::string& part : c.parts) {
            EXPECT_NE(help.output.find(part), std::string::npos) << part;
        }
        for (const std::string& file : files) {
            EXPECT_NE(help.output.find(file), std::string::npos) << file;
        }
        EXPECT_EQ(help.output.find(c.absent), std::string::npos);
        expectRowsFit(help.output);
    }
}

TEST(CommandLine, VersionIsTheGnuFormInTheUsersLanguage) {
    EXPECT_EQ(versionLine(), "tolvandrick 1.0.1.0");
    struct Case {
        CommandLineSetting setting;
        std::vector<std::string> arguments;
        // A reference to one of the two version texts above, which outlive the table.
        const std::string& output;
    };
    // "--vers" and "--ver" are shortened forms, accepted under both sets of rules. Each list needs
    // at least one argument, because the failure message calls back().
    const Case cases[] = {
        {gnu(Language::kEnglish), {"--version"}, kEnglishVersion},
        {gnu(Language::kChinese), {"--version"}, kChineseVersion},
        {gnu(Language::kEnglish), {"--vers"}, kEnglishVersion},
        // The first option answers, as getopt's callers do; operands wait behind the options.
        {gnu(Language::kChinese), {"--version", "--bogus"}, kChineseVersion},
        {gnu(Language::kEnglish), {"Codes.Txt", "--version"}, kEnglishVersion},
        {windows(Language::kEnglish), {"--version"}, kEnglishVersion},
        {windows(Language::kChinese), {"C:\\Users\\me\\Codes.Txt", "--ver"}, kChineseVersion},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answerCommandLine(c.arguments, c.setting);
        EXPECT_EQ(answer.output, c.output) << c.arguments.back();
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.interactive);
        expectRowsFit(answer.output);
    }
}

// The copyright is the licence's own.
TEST(CommandLine, VersionCopyrightIsTheLicencesLine) {
    std::ifstream in(TOLVANDRICK_LICENSE);
    ASSERT_TRUE(in) << TOLVANDRICK_LICENSE;
    // Stream buffer iterators skip no white space, so the line ends needed below are kept.
    const std::string license{std::istreambuf_iterator<char>(in), {}};
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(license.rfind("MIT License\n", 0), 0u);
    const std::size_t at = license.find("Copyright (c) ");
    ASSERT_NE(at, std::string::npos);
    // The newline put back makes the match run to the end of the row: a version text with more
    // words after the licence's line would fail.
    const std::string line = license.substr(at, license.find('\n', at) - at) + "\n";
    // This checks the expected text, not the program's; the version test above compares that text
    // with the real output, and the two together bind the program to the licence.
    EXPECT_NE(kEnglishVersion.find(line), std::string::npos) << line;
    const std::string year = line.substr(14, 4);
    EXPECT_NE(kChineseVersion.find("版权所有 (c) " + year + " "), std::string::npos);
}

TEST(CommandLine, GnuRefusesAnythingElseInTheGnuFormWithStatusTwo) {
    constexpr Language kEn = Language::kEnglish;
    constexpr Language kZh = Language::kChinese;
    struct Case {
        Language language;
        std::vector<std::string> arguments;
        std::string error;  // the first line; where to find help follows
    };
    // A bad option is reported before an operand, even one that precedes it: "a --bogus" complains
    // about "--bogus". After "--" everything is an operand, so "--help" there is refused too. A
    // shortened option is named in full, as "--vers=2" shows.
    const Case cases[] = {
        {kEn, {"--bogus"}, "unrecognized option '--bogus'"},
        {kZh, {"--bogus"}, "无法识别的选项“--bogus”"},
        {kEn, {"--bogus=1"}, "unrecognized option '--bogus=1'"},
        // No short option at all: the first letter is named, a Chinese one whole.
        {kEn, {"-h"}, "invalid option -- 'h'"},
        {kZh, {"-?"}, "无效的选项 -- “?”"},
        {kEn, {"-中文"}, "invalid option -- '中'"},
        {kEn, {"--h\x1b[2J"}, "unrecognized option '--h?[2J'"},
        // Every control byte and DEL shows as "?"; a blank stays.
        {kEn, {"x\x7F\x1F y"}, "extra operand 'x?? y'"},
        {kEn, {"Codes.Txt"}, "extra operand 'Codes.Txt'"},
        {kZh, {"代码.txt"}, "多余的参数“代码.txt”"},
        {kEn, {"-"}, "extra operand '-'"},
        {kEn, {"--", "--help"}, "extra operand '--help'"},
        {kEn, {"a", "--", "b"}, "extra operand 'a'"},
        {kEn, {"a", "--bogus"}, "unrecognized option '--bogus'"},
        {kEn, {"--bogus", "--help"}, "unrecognized option '--bogus'"},
        {kEn, {"--help=all"}, "option '--help' doesn't allow an argument"},
        {kZh, {"--vers=2"}, "选项“--version”不带参数"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answerCommandLine(c.arguments, gnu(c.language));
        EXPECT_FALSE(answer.interactive) << c.arguments[0];
        EXPECT_EQ(answer.status, kUsageStatus) << c.arguments[0];
        EXPECT_EQ(answer.output, "");
        // The complaint is compared whole, so the program's name, both rows and the last newline
        // are fixed.
        EXPECT_EQ(answer.complaint,
                  "tolvandrick: " + c.error + "\n" +
                      (c.language == kEn ? "Try 'tolvandrick --help' for more information.\n"
                                         : "请用“tolvandrick --help”获取更多信息。\n"));
    }
}

TEST(CommandLine, WindowsStartsTheProgramForAnyOtherArgument) {
    // Help is matched exactly here: "/h", "/help" and "-H" are not requests for it. "--help=all",
    // an error under the GNU rules, starts the program as well.
    const std::vector<std::vector<std::string>> started = {
        {},
        {"D:\\工作\\Codes.Txt"},  // a file dropped onto the program
        {"C:\\a.txt", "C:\\b.txt"},
        {"--bogus"},
        {"--help=all"},
        {"/h"},
        {"/help"},
        {"-H"},
        {"--"},
        {"-"},
    };
    for (const std::vector<std::string>& arguments : started) {
        for (Language language : {Language::kEnglish, Language::kChinese}) {
            const CommandLineAnswer answer = answerCommandLine(arguments, windows(language));
            // The empty list has no element 0 to name in the message.
            EXPECT_TRUE(answer.interactive) << (arguments.empty() ? "" : arguments[0]);
            // The joined text is empty only when both parts are, so one check covers both streams.
            EXPECT_EQ(answer.output + answer.complaint, "");
        }
    }
    // Help asked anywhere among them answers.
    const CommandLineAnswer help =
        answerCommandLine({"D:\\Codes.Txt", "-?"}, windows(Language::kEnglish));
    EXPECT_FALSE(help.interactive);
    EXPECT_EQ(firstLine(help.output), "Usage: tolvandrick [/?]");
}

TEST(CommandLine, GnuStartsTheProgramWithoutArguments) {
    // "--" only ends the options; with no operand behind it, it counts as no arguments. The vector
    // type is spelled out because the loop could not deduce it from bare braces.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        const CommandLineAnswer answer = answerCommandLine(arguments, gnu(Language::kChinese));
        EXPECT_TRUE(answer.interactive);
        EXPECT_EQ(answer.output + answer.complaint, "");
    }
}

}  // namespace
}  // namespace tolvandrick::testing
