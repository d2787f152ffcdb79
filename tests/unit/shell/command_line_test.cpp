// The command line: what each argument list answers, on which stream, with which status.

#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "core/texts.h"

namespace tolvandrick::testing {
namespace {

const std::string kData = "~/Application Data/Vantoq/Tolvandrick";
const std::string kVersion =
    "tolvandrick（Vantoq_Kesrin快速创建文件夹）1.0.1.0 二周年特别版\n软件来自：Vantoq系统工具\n";

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    const CommandLineAnswer help = answerCommandLine({"--help"}, kData);
    EXPECT_FALSE(help.interactive);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.complaint, "");
    EXPECT_EQ(help.output.substr(0, help.output.find('\n')), "用法：tolvandrick [选项]");
    for (const char* part :
         {"[1]:学习创建", "[2]:创建代码", "[3]:开始创建", "[4]:绿色卸载", "[0]:退出软件",
          "Open.bat", "Fixit.bat", "Path.Txt", "Learn.Txt", "Codes.Txt", "--version"}) {
        EXPECT_NE(help.output.find(part), std::string::npos) << part;
    }
    EXPECT_NE(help.output.find("数据目录（保存的代码文件）：" + kData + "\n"), std::string::npos);
    for (std::size_t at = 0, end; (end = help.output.find('\n', at)) != std::string::npos;
         at = end + 1) {
        EXPECT_LE(end - at, 80u) << "a row of an 80-column terminal: "
                                 << help.output.substr(at, end - at);
    }

    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    };
    const Case cases[] = {
        {{"--version"}, kVersion},
        {{"--vers"}, kVersion},
        {{"--he"}, help.output},
        {{"--version", "--bogus"}, kVersion},  // the first answers, as getopt's callers do
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answerCommandLine(c.arguments, kData);
        EXPECT_EQ(answer.output, c.output) << c.arguments[0];
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.interactive);
    }
}

TEST(CommandLine, AnythingElseIsRefusedInOneLineWithStatusTwo) {
    const std::string seeHelp = "”；请用 tolvandrick --help 查看用法。\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string complaint;
    };
    const Case cases[] = {
        {{"--bogus"}, "tolvandrick：无法识别的选项“--bogus" + seeHelp},
        {{"-h"}, "tolvandrick：无法识别的选项“-h" + seeHelp},
        {{"--"
          "h\x1b[2J"},
         "tolvandrick：无法识别的选项“--h?[2J" + seeHelp},
        {{"Codes.Txt"}, "tolvandrick：多余的参数“Codes.Txt" + seeHelp},
        {{"-"}, "tolvandrick：多余的参数“-" + seeHelp},
        {{"--", "--help"}, "tolvandrick：多余的参数“--help" + seeHelp},
        {{"--help=all"}, "tolvandrick：选项“--help”不带参数；请用 tolvandrick --help 查看用法。\n"},
        {{"中文", "--help"}, "tolvandrick：多余的参数“中文" + seeHelp},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answerCommandLine(c.arguments, kData);
        EXPECT_FALSE(answer.interactive) << c.arguments[0];
        EXPECT_EQ(answer.status, kUsageStatus) << c.arguments[0];
        EXPECT_EQ(answer.output, "");
        EXPECT_EQ(answer.complaint, c.complaint);
    }
}

TEST(CommandLine, NoArgumentsStartTheProgram) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        const CommandLineAnswer answer = answerCommandLine(arguments, kData);
        EXPECT_TRUE(answer.interactive);
        EXPECT_EQ(answer.output + answer.complaint, "");
    }
}

}  // namespace
}  // namespace tolvandrick::testing
