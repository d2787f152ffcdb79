#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/user_text.h"
#include "shell_screens.h"
#include "support/file_size_limit.h"
#include "support/program_fixture.h"
#include "support/record_entries.h"
#include "support/unprivileged.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;

const int kExampleDepths[] = {0, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 1, 0, 1, 1, 0, 1, 1};

// The file as the user must find it, in the charset of the user's system (hostUserText). The
// example's names are ours to choose; their depths and every other line are not.
std::string expectedTutorial() {
    std::string bytes =
        "规则：\r\n"
        "    ①在代码头输入总文件夹名称\r\n"
        "    ②每创建一个文件夹就另起一行\r\n"
        "    ③若上一文件夹有子文件夹，在该行起始处键入[制表Tab]符后输入子文件夹名\r\n"
        "    ④若第二层目录下也有子文件夹，在下一行起始处键入2个[制表Tab]符后输入此子文件夹名\r\n"
        "    ⑤以此类推，本软件理论上支持上千层的巨型文件夹创建\r\n"
        "    "
        "⑥若某一层目录下含有多个子文件夹，请在一个子文件夹创建完成后根据③④创建另一个子文件夹\r\n"
        "    ⑦本软件理论上支持多个总文件夹的快速创建\r\n"
        "    ⑧支持多国语言\r\n"
        "示例：\r\n";
    for (std::size_t i = 0; i < text::kTutorialExample.size(); ++i) {
        bytes += std::string(kExampleDepths[i], '\t');
        bytes += text::kTutorialExample[i].name;
        bytes += "\r\n";
    }
    return hostUserText(bytes + "（您可以复制示例运行软件查看效果）\r\n");
}

using Tutorial = ProgramFixture;

TEST_F(Tutorial, WritesThe34LinesAndClosesTheFileBeforeTheEditorOpensIt) {
    std::string seenByEditor;
    starter.onRun([&](const ChildRun&) { seenByEditor = readBytes("Learn.Txt"); });
    EXPECT_EQ(run([&] { program.STUDY(); }), std::nullopt);

    const std::string bytes = readBytes("Learn.Txt");
    EXPECT_EQ(bytes, expectedTutorial());
    EXPECT_EQ(seenByEditor, bytes);
    EXPECT_EQ(starter.commands(), Cp936Lines{"start learn.txt"});
    EXPECT_FALSE(program.F.isOpen());

    const auto lines = crLfLines(bytes);
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(bytes.back(), '\n');
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

// Reads the example back the way the tree builder walks an outline.
TEST_F(Tutorial, ExampleInTheFileBuildsTwentyThreeFoldersInThreeTrees) {
    run([&] { program.STUDY(); });
    const auto lines = crLfLines(cp936FromUserText(readBytes("Learn.Txt")));
    ASSERT_EQ(lines.size(), 34u);
    ASSERT_EQ(lines[9], "示例：");

    std::vector<std::string> open;  // the folder made last at each depth
    std::set<std::string> folders;
    int roots = 0;
    for (std::size_t n = 10; n < 33; ++n) {
        const std::string& line = lines[n];
        const std::size_t depth = line.find_first_not_of('\t');
        ASSERT_NE(depth, std::string::npos) << "line " << n + 1;
        ASSERT_LE(depth, open.size()) << "depth jump at line " << n + 1;
        const std::string name = line.substr(depth);
        EXPECT_EQ(name.find('\t'), std::string::npos) << "line " << n + 1;
        open.resize(depth);
        const std::string path = (depth ? open.back() + "\\" : "") + name;
        EXPECT_TRUE(folders.insert(path).second) << path << " twice";
        open.push_back(path);
        if (depth == 0) ++roots;
    }
    EXPECT_EQ(folders.size(), 23u);
    EXPECT_EQ(roots, 3);
}

TEST_F(Tutorial, EachChoiceWritesTheFileAnewAndStartsTheEditorAgain) {
    run([&] { program.STUDY(); });
    EXPECT_EQ(readBytes("Learn.Txt"), expectedTutorial());
    run([&] { program.STUDY(); });
    EXPECT_EQ(readBytes("Learn.Txt"), expectedTutorial());
    EXPECT_EQ(starter.commands(), (Cp936Lines{"start learn.txt", "start learn.txt"}));

    // What the user saved into the run's own tutorial is the user's: the next choice leaves it,
    // one row says so, and a key returns.
    for (const std::string& edited :
         {std::string(5000, 'x'), expectedTutorial() + "mine\r\n", expectedTutorial().substr(1)}) {
        writeBytes("Learn.Txt", edited);  // in place, as an editor may save it
        terminal.type("k");
        EXPECT_EQ(run([&] { program.STUDY(); }), std::nullopt);
        EXPECT_EQ(readBytes("Learn.Txt"), edited);
        EXPECT_SCREEN(terminal.screensAtKeys().back(),
                      onlyRow("本次保存的 " + (workDir / "Learn.Txt").string() +
                              " 未作改动；请将它改名或移走后重试，按任意键返回主面板"));
    }
    // A folder in its place is the user's too.
    fs::remove("Learn.Txt");
    fs::create_directory("Learn.Txt");
    terminal.type("k");
    EXPECT_EQ(run([&] { program.STUDY(); }), std::nullopt);
    EXPECT_TRUE(fs::is_directory("Learn.Txt"));
    EXPECT_EQ(starter.commands(), (Cp936Lines{"start learn.txt", "start learn.txt"}));
}

// A Learn.Txt this run did not write is the user's, unless it is the tutorial itself as an
// earlier run left it: it stays as it is, one row says so, and a key returns to the menu.
TEST_F(Tutorial, ALearnTxtOfTheUsersStaysAsItIs) {
    struct Case {
        const char* label;
        std::function<void()> arrange;
    };
    writeBytes("notes.txt", "the user's notes\r\n");
    const std::vector<Case> cases = {
        {"the user's text", [] { writeBytes("Learn.Txt", "the user's notes\r\n"); }},
        {"the tutorial with a line more",
         [] { writeBytes("Learn.Txt", expectedTutorial() + "mine\r\n"); }},
        {"the tutorial with one byte changed",
         [] {
             std::string changed = expectedTutorial();
             changed[10] ^= 1;
             writeBytes("Learn.Txt", changed);
         }},
        {"a folder", [] { fs::create_directory("Learn.Txt"); }},
        {"a link to the user's file", [] { fs::create_symlink("notes.txt", "Learn.Txt"); }},
        {"a pipe", [] { ASSERT_EQ(mkfifo("Learn.Txt", 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        const std::string before = fs::is_regular_file("Learn.Txt") ? readBytes("Learn.Txt") : "";
        VirtualTerminal screen;
        screen.type("k");
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        EXPECT_EQ(run([&] { fresh.STUDY(); }), std::nullopt);
        EXPECT_TRUE(itsStarter.runs().empty());
        ASSERT_EQ(screen.screensAtKeys().size(), 1u);
        EXPECT_SCREEN(screen.screensAtKeys()[0],
                      onlyRow("已有另一个 " + (workDir / "Learn.Txt").string() +
                              "，未作改动；请将它改名或移走后重试，按任意键返回主面板"));
        if (fs::is_regular_file("Learn.Txt")) {
            EXPECT_EQ(readBytes("Learn.Txt"), before);
        }
        EXPECT_EQ(readBytes("notes.txt"), "the user's notes\r\n");
        fs::remove_all("Learn.Txt");
    }

    // An earlier run's, as it wrote it (in either charset the program writes it in, whatever the
    // record says), or cut by a kill or a full disk while the record held it as being written:
    // written anew.
    const std::string tutorial = expectedTutorial();
    const std::string inCp936 = cp936FromUserText(tutorial);
    struct Leftover {
        std::string bytes;
        bool recorded;
    };
    const Leftover leftovers[] = {{tutorial, false},
                                  {inCp936, false},
                                  {std::string(), false},
                                  {tutorial.substr(0, 100), true},
                                  {inCp936.substr(0, 77), true}};
    for (const auto& [leftover, recorded] : leftovers) {
        writeBytes("Learn.Txt", leftover);
        VirtualTerminal screen;
        Console itsConsole(screen);
        RecordingStarter itsStarter;
        Program fresh(itsConsole, itsStarter);
        if (recorded) leaveInRecord({entryHere(record::Kind::kTutorial, "Learn.Txt")});
        EXPECT_EQ(run([&] { fresh.STUDY(); }), std::nullopt);
        EXPECT_EQ(readBytes("Learn.Txt"), tutorial);
        EXPECT_EQ(itsStarter.commands(), Cp936Lines(1, "start learn.txt"));
    }
    // The same cut with no record of it is the user's.
    writeBytes("Learn.Txt", tutorial.substr(0, 100));
    fs::remove_all(recordFolder());
    terminal.type("k");
    EXPECT_EQ(run([&] { program.STUDY(); }), std::nullopt);
    EXPECT_EQ(readBytes("Learn.Txt"), tutorial.substr(0, 100));
}

struct UnwritableCase {
    const char* label;
    std::function<void()> arrange;  // after a first choice wrote the run's own tutorial
    int status;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.label;
}

class UnwritableTutorial : public ProgramFixture,
                           public ::testing::WithParamInterface<UnwritableCase> {};

// As a user: root would write past the file modes.
TEST_P(UnwritableTutorial, EndsTheProgramWithTheRuntimeErrorAndNoEditor) {
    const auto& c = GetParam();
    asUnprivilegedUser(workDir, [&] {
        EXPECT_EQ(run([&] { program.STUDY(); }), std::nullopt);
        c.arrange();
        std::optional<int> status;
        {
            std::optional<FileSizeLimit> full;
            if (c.status == 101) full.emplace(100);
            status = run([&] { program.STUDY(); });
        }
        fs::permissions(workDir, fs::perms::owner_all, fs::perm_options::add);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, c.status);
        EXPECT_EQ(exitReport.rfind("Runtime error " + std::to_string(c.status) + "\r\n", 0), 0u)
            << exitReport;
        EXPECT_EQ(starter.runs().size(), 1u);  // the first choice's editor only
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableTutorial,
    ::testing::Values(UnwritableCase{"read_only_file",
                                     [] { fs::permissions("Learn.Txt", fs::perms::owner_read); },
                                     5},
                      UnwritableCase{"read_only_working_directory",
                                     [] {
                                         fs::remove("Learn.Txt");
                                         fs::permissions(
                                             fs::current_path(),
                                             fs::perms::owner_read | fs::perms::owner_exec);
                                     },
                                     5},
                      // Every line is accepted and the loss shows only when the file is closed.
                      UnwritableCase{"full_disk", [] {}, 101}),
    ByLabel());

}  // namespace
}  // namespace tolvandrick::testing
