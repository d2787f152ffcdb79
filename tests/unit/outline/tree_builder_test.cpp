// The tree builder on the virtual console: one md per outline line, in order, then the working
// copy deleted and the completion line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "interpreter_sim.h"
#include "outline/messages.h"
#include "platform/host.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::string>;

#define U8(text) std::string(reinterpret_cast<const char*>(u8##text))

struct Outline {
    const char* label;
    std::string bytes;
    Commands folders;
};

void PrintTo(const Outline& o, std::ostream* os) {
    *os << o.label;
}

class TreeBuilder : public OutlineFixture, public ::testing::WithParamInterface<Outline> {
  protected:
    std::optional<int> build(const std::string& bytes) {
        writeBytes("tree.txt", bytes);
        program.X0 = "tree.txt";
        terminal.type("k");
        return run([&] { program.buildTree(); });
    }
};

TEST_P(TreeBuilder, MakesOneFolderPerOutlineLineThenDeletesTheWorkingCopy) {
    const Outline& o = GetParam();
    EXPECT_EQ(build(o.bytes), std::nullopt);
    Commands expected = o.folders;
    expected.push_back("del \"tree.txt\"");
    EXPECT_EQ(starter.commands(), expected);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    ASSERT_EQ(terminal.screensAtKeys().size(), 1u);
    expectScreen(terminal.screensAtKeys()[0], {std::string(text::kDoneAnyKey)}, 1, 2);
    EXPECT_FALSE(fs::exists("tree.txt"));
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::string k300(300, 'a');
const std::string kCut = "md \"" + std::string(251, 'a');

INSTANTIATE_TEST_SUITE_P(
    Outlines, TreeBuilder,
    ::testing::Values(
        Outline{"plain",
                "Root\r\n\tA\r\n\t\tA1\r\n\t\tA2\r\n\tB\r\nOther\r\n",
                {"md \"Root\"", "md \"Root\\A\"", "md \"Root\\A\\A1\"", "md \"Root\\A\\A2\"",
                 "md \"Root\\B\"", "md \"Other\""}},
        Outline{"first line at depth one",
                "\tTop\r\n\t\tSub\r\nHere\r\n",
                {"md \"\\Top\"", "md \"\\Top\\Sub\"", "md \"Here\""}},
        Outline{"a line of TABs only",
                "Root\r\n\t\r\n\tB\r\n",
                {"md \"Root\"", "md \"Root\\\"", "md \"Root\\B\""}},
        Outline{"a name with a backslash", "A\\B\r\nC\r\n", {"md \"A\\B\"", "md \"A\\C\""}},
        Outline{"back up two levels",
                "R\r\n\tA\r\n\t\tB\r\n\t\t\tC\r\n\t\t\tC2\r\n\tD\r\n",
                {"md \"R\"", "md \"R\\A\"", "md \"R\\A\\B\"", "md \"R\\A\\B\\C\"",
                 "md \"R\\A\\B\\C2\"", "md \"R\\D\""}},
        Outline{"empty lines anywhere",
                "\r\n\r\nRoot\r\n\r\n\tA\r\n\r\n",
                {"md \"Root\"", "md \"Root\\A\""}},
        Outline{"blanks at both ends and a TAB inside",
                " Root \r\n\t  x\ty \r\n",
                {"md \" Root \"", "md \" Root \\  x\ty \""}},
        Outline{"LF, CR and CR LF mixed, no end after the last line",
                "Root\n\tA\r\tB\r\n\tC",
                {"md \"Root\"", "md \"Root\\A\"", "md \"Root\\B\"", "md \"Root\\C\""}},
        Outline{"LF then CR is an empty line between",
                "Root\n\r\tA\n",
                {"md \"Root\"", "md \"Root\\A\""}},
        Outline{"Ctrl-Z ends the file", "Root\r\n\x1A\tA\r\n", {"md \"Root\""}},
        Outline{"Ctrl-Z inside a line", "Ro\x1Aot\r\n\tA\r\n", {"md \"Ro\""}},
        Outline{"empty file", "", {}}, Outline{"only empty lines", "\r\n\n\r\r\n", {}},
        Outline{"300-byte lines", k300 + "\r\n\tB\r\nC\r\n", {kCut, kCut, "md \"C\""}},
        Outline{"quotes, percent signs and operators",
                "say \"hi\"\r\n\t100%\r\n\tR&D|x<y>z^\r\n",
                {"md \"say hi\"", "md \"say hi\\100%%\"", "md \"say hi\\R&D|x<y>z^\""}},
        Outline{"%userprofile% as a name", "%userprofile%\r\n", {"md \"%%userprofile%%\""}},
        Outline{"CP936 names whose second byte is 5C",
                "誠\r\n錦\r\n\t運\r\n\tB\r\n",
                {"md \"誠\"", "md \"錦\"", "md \"錦\\運\"", "md \"錦\\B\""}},
        Outline{"UTF-8 without a mark",
                U8("根\n\t幸運\n\t誠\n"),
                {"md \"根\"", "md \"根\\幸運\"", "md \"根\\誠\""}},
        Outline{"UTF-8 with a mark",
                "\xEF\xBB\xBF" + U8("根\r\n\t幸運\r\n"),
                {"md \"根\"", "md \"根\\幸運\""}},
        // The cut at 255 bytes applies to the bytes of the file and may split a character.
        Outline{
            "UTF-8 line longer than the limit, cut inside a character",
            repeated(U8("根"), 84) + "ab" + U8("根") + "\r\n\t" + U8("子") + "\r\n",
            {"md \"" + repeated("根", 84) + "ab\"", "md \"" + repeated("根", 84) + "ab\\子\""}}));

TEST_F(OutlineFixture, BuilderMakesTheFoldersOnDisk) {
    writeBytes("tree.txt", "Root\r\n\tA\r\n\t\tA1\r\n\tB\r\nOther\r\n");
    program.X0 = "tree.txt";
    terminal.type("k");
    EXPECT_EQ(run([&] { program.buildTree(); }), std::nullopt);
    for (const char* folder : {"Root/A/A1", "Root/B", "Other"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"Other", "Root"}));
}

TEST_F(OutlineFixture, ASecondBuildStartsFromAnEmptyPath) {
    for (auto [bytes, first] :
         {std::pair{"Root\r\n\tB\r\n", "md \"Root\""}, std::pair{"X\r\n", "md \"X\""},
          std::pair{"\tX\r\n", "md \"\\X\""}}) {
        writeBytes("tree.txt", bytes);
        program.X0 = "tree.txt";
        terminal.type("k");
        std::size_t before = starter.commands().size();
        EXPECT_EQ(run([&] { program.buildTree(); }), std::nullopt);
        EXPECT_EQ(starter.commands()[before], first);
    }
}

struct BadLine {
    const char* label;
    std::string bytes;
    Commands folders;
    int line;
    std::string_view detail;
};

void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.label;
}

class TreeBuilderStop : public OutlineFixture, public ::testing::WithParamInterface<BadLine> {};

TEST_P(TreeBuilderStop, NamesTheLineWaitsForAKeyAndEndsWithStatusOne) {
    const BadLine& b = GetParam();
    writeBytes("tree.txt", b.bytes);
    program.X0 = "tree.txt";
    terminal.type("k");
    EXPECT_EQ(run([&] { program.buildTree(); }), 1);
    EXPECT_EQ(exitReport, "");
    EXPECT_EQ(starter.commands(), b.folders);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    ASSERT_EQ(terminal.screensAtKeys().size(), 1u);
    std::string message(messages::badLine(b.line, b.detail).view());
    expectScreen(terminal.screensAtKeys()[0], {message, std::string(text::kProgramStops)},
                 static_cast<int>(text::kProgramStops.size()) + 1, 2);
    EXPECT_EQ(message,
              std::string(text::kDepthJumpLine) + std::to_string(b.line) + std::string(b.detail));
    // What was made stays, and so does the working copy.
    EXPECT_TRUE(fs::exists("tree.txt"));
    for (const std::string& command : b.folders) {
        std::string folder = command.substr(4, command.size() - 5);
        for (char& c : folder) c = c == '\\' ? '/' : c;
        EXPECT_TRUE(fs::is_directory(cp936ToUtf8(folder).value_or(folder))) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TreeBuilderStop,
    ::testing::Values(
        BadLine{"first line at depth two", "\t\tDeep\r\n", {}, 1, text::kDepthJumpDetail},
        BadLine{"a jump after an empty line",
                "Root\r\n\r\n\t\tX\r\n\tY\r\n",
                {"md \"Root\""},
                3,
                text::kDepthJumpDetail},
        BadLine{"a character CP936 cannot hold",
                U8("Root\n\t文件\n\t\xF0\x9F\x93\x81\n"),
                {"md \"Root\"", "md \"Root\\文件\""},
                3,
                text::kUnconvertibleDetail},
        BadLine{"marked UTF-8 with a line that is not",
                "\xEF\xBB\xBFRoot\r\n\xB8\xF9\r\n",
                {"md \"Root\""},
                2,
                text::kUnconvertibleDetail}));

TEST_F(OutlineFixture, AWorkingCopyThatCannotBeOpenedIsARuntimeError) {
    program.X0 = "missing.txt";
    EXPECT_EQ(run([&] { program.buildTree(); }), 2);
    EXPECT_EQ(exitReport.substr(0, 16), "Runtime error 2\r");
    EXPECT_TRUE(starter.commands().empty());
}

}  // namespace
}  // namespace tolvandrick::testing
