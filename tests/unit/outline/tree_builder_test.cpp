// The tree builder on the virtual console: one md per outline line, in order, then the working
// copy deleted and the completion line.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/texts.h"
#include "core/utf8.h"
#include "interpreter_sim.h"
#include "outline/messages.h"
#include "platform/charset.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Commands = Cp936Lines;

#define U8(text) std::string(reinterpret_cast<const char*>(u8##text))

// A UTF-16 file of these code units, with its byte-order mark.
std::string utf16(std::u16string_view units, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The drive root the sim makes "\Top" in is the one the program asks the disk about.
class BuildFixture : public OutlineFixture {
  protected:
    void SetUp() override {
        OutlineFixture::SetUp();
        setenv("TOLVANDRICK_DRIVE_ROOT", root.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TOLVANDRICK_DRIVE_ROOT");
        OutlineFixture::TearDown();
    }
    std::optional<int> build(const std::string& bytes, const std::string& keys = "k") {
        writeBytes("tree.txt", bytes);
        program.X0 = "tree.txt";
        terminal.type(keys);
        return run([&] { program.buildTree(); });
    }
};

struct Outline {
    const char* label;
    std::string bytes;
    Commands folders;
    // The rows above the completion line that name the folders not made; none when all were.
    Cp936Lines missing = {};
};

void PrintTo(const Outline& o, std::ostream* os) {
    *os << o.label;
}

class TreeBuilder : public BuildFixture, public ::testing::WithParamInterface<Outline> {};

TEST_P(TreeBuilder, MakesOneFolderPerOutlineLineThenDeletesTheWorkingCopy) {
    const Outline& o = GetParam();
    EXPECT_EQ(build(o.bytes), std::nullopt);
    Commands expected = o.folders;
    expected.push_back("del \"tree.txt\"");
    EXPECT_EQ(starter.commands(), expected);
    // Each md tells the child start the folder it makes, as the interpreter reads its argument
    // (its double quotes left out, a doubled percent sign one); every other command tells none.
    for (const ChildRun& run : starter.runs()) {
        const std::string command = run.command();
        std::string folder;
        if (command.rfind("md \"", 0) == 0) {
            for (std::size_t i = 4; i + 1 < command.size(); ++i) {
                folder += command[i];
                if (command[i] == '%' && command[i + 1] == '%') ++i;
            }
        }
        EXPECT_EQ(run.madeFolder, folder) << command;
    }
    EXPECT_EQ(terminal.keysLeft(), 0u);
    ASSERT_EQ(terminal.screensAtKeys().size(), 1u);
    Cp936Lines rows = o.missing;
    rows.push_back(std::string(text::kDoneAnyKey));
    EXPECT_SCREEN(terminal.screensAtKeys()[0], rows, 1, static_cast<int>(rows.size()) + 1);
    EXPECT_FALSE(fs::exists("tree.txt"));
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::string k300(300, 'a');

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
        Outline{"blanks at both ends and inside",
                " Root \r\n\t  x y \r\n",
                {"md \" Root \"", "md \" Root \\  x y \""}},
        Outline{"LF, CR and CR LF mixed, no end after the last line",
                "Root\n\tA\r\tB\r\n\tC",
                {"md \"Root\"", "md \"Root\\A\"", "md \"Root\\B\"", "md \"Root\\C\""}},
        Outline{"LF then CR is an empty line between",
                "Root\n\r\tA\n",
                {"md \"Root\"", "md \"Root\\A\""}},
        Outline{"Ctrl-Z ends the file", "Root\r\n\x1A\tA\r\n", {"md \"Root\""}},
        Outline{"Ctrl-Z inside a line", "Ro\x1Aot\r\n\tA\r\n", {"md \"Ro\""}},
        Outline{"empty file", "", {}}, Outline{"only empty lines", "\r\n\n\r\r\n", {}},
        // A line longer than one md command holds is never run as a cut command; the lines below
        // it are named too, and the next line at its depth or above finds its place.
        Outline{"300-byte lines",
                k300 + "\r\n\tB\r\nC\r\n",
                {"md \"C\""},
                {"有 2 个文件夹未能创建：", "  第 1 行（路径太长）：" + std::string(56, 'a'),
                 "  第 2 行（上级文件夹未创建）：B"}},
        // Windows refuses "|", "<" and ">" in a name: that folder is named as not made.
        Outline{"quotes, percent signs and operators",
                "say \"hi\"\r\n\t100%\r\n\tR&D|x<y>z^\r\n",
                {"md \"say hi\"", "md \"say hi\\100%%\"", "md \"say hi\\R&D|x<y>z^\""},
                {"有 1 个文件夹未能创建：", "  第 3 行（名称无效）：R&D|x<y>z^"}},
        Outline{"%userprofile% as a name", "%userprofile%\r\n", {"md \"%%userprofile%%\""}},
        // The runner's batch file stands there, in any letter case, while its md runs.
        Outline{"the runner's batch file as a name",
                "open.BAT\r\n",
                {"md \"open.BAT\""},
                {"有 1 个文件夹未能创建：", "  第 1 行（已有同名文件）：open.BAT"}},
        // No control byte reaches a command line (a NUL makes cmd.exe spin for ever), and no
        // ":" (c:d is drive-relative): the line and those below it are named, the build goes on.
        Outline{"a TAB inside the name",
                "Root\r\n\t \tinner\r\n\t\tbelow\r\n\tnext\r\n",
                {"md \"Root\"", "md \"Root\\next\""},
                {"有 2 个文件夹未能创建：", "  第 2 行（名称中有制表符）： ?inner",
                 "  第 3 行（上级文件夹未创建）：below"}},
        Outline{"a TAB at the end of the first name",
                "Root\t\r\nB\r\n",
                {"md \"B\""},
                {"有 1 个文件夹未能创建：", "  第 1 行（名称中有制表符）：Root?"}},
        Outline{"a NUL byte",
                std::string("Root\r\n\tA\0B\r\n\tC\r\n", 16),
                {"md \"Root\"", "md \"Root\\C\""},
                {"有 1 个文件夹未能创建：", "  第 2 行（含控制字符）：A?B"}},
        Outline{"a NUL byte first",
                std::string("\0\r\n\tA\r\nB\r\n", 10),
                {"md \"B\""},
                {"有 2 个文件夹未能创建：", "  第 1 行（含控制字符）：?",
                 "  第 2 行（上级文件夹未创建）：A"}},
        Outline{"an escape sequence",
                "Root\r\n\t\x1B[31mred\r\n\tafter\r\n",
                {"md \"Root\"", "md \"Root\\after\""},
                {"有 1 个文件夹未能创建：", "  第 2 行（含控制字符）：?[31mred"}},
        Outline{"DEL is made, as Windows makes it", "del\x7F\r\n", {"md \"del\x7F\""}},
        Outline{"UTF-16 read as bytes: no mark",
                std::string("R\0o\0o\0t\0", 8),
                {},
                {"有 1 个文件夹未能创建：", "  第 1 行（含控制字符）：R?o?o?t?"}},
        Outline{"UTF-16 with U+0000",
                utf16(std::u16string(u"根\r\n\t子\0\r\n", 7)),
                {"md \"根\""},
                {"有 1 个文件夹未能创建：", "  第 2 行（含控制字符）：子?"}},
        Outline{"a drive-relative name",
                "c:d\r\n\tsub\r\nok\r\n\tx:\r\n",
                {"md \"ok\""},
                {"有 3 个文件夹未能创建：", "  第 1 行（名称无效）：c:d",
                 "  第 2 行（上级文件夹未创建）：sub", "  第 4 行（名称无效）：x:"}},
        // A line not asked for counts as one level whatever backslashes its name holds: its
        // sibling takes its place, a line above it walks back from there.
        // Below a line not asked for, a name's own fault is told before the missing parent; the
        // sibling that comes next keeps the backslashes of its own name.
        Outline{"below a line not asked for",
                "Root\r\n\tx:y\r\n\t\tw:v\r\n\t\tplain\r\n\tB\\C\r\n",
                {"md \"Root\"", "md \"Root\\B\\C\""},
                {"有 3 个文件夹未能创建：", "  第 2 行（名称无效）：x:y",
                 "  第 3 行（名称无效）：w:v", "  第 4 行（上级文件夹未创建）：plain"}},
        Outline{"backslashes in a name not asked for",
                "Root\r\n\tA\r\n\t\tx:\\y\\z\r\n\t\tB\r\n\t\tc:\\d\r\n\tC\r\n",
                {"md \"Root\"", "md \"Root\\A\"", "md \"Root\\A\\B\"", "md \"Root\\C\""},
                {"有 2 个文件夹未能创建：", "  第 3 行（名称无效）：x:\\y\\z",
                 "  第 5 行（名称无效）：c:\\d"}},
        // A path that starts with two separators names a network share or a device: never run,
        // wherever the line stands; the lines below it named with it, the build going on.
        Outline{"a network path on the first line",
                "\\\\127.0.0.1\\c$\\made\r\n\tsub\r\nok\r\n",
                {"md \"ok\""},
                {"有 2 个文件夹未能创建：", "  第 1 行（网络或设备路径）：\\\\127.0.0.1\\c$\\made",
                 "  第 2 行（上级文件夹未创建）：sub"}},
        Outline{"a first line at depth one joined to a network path",
                "\t\\host\\share\\x\r\n\t\tin\r\n\tnext\r\n",
                {"md \"\\next\""},
                {"有 2 个文件夹未能创建：", "  第 1 行（网络或设备路径）：\\host\\share\\x",
                 "  第 2 行（上级文件夹未创建）：in"}},
        Outline{"a sibling at the drive root joined to a network path",
                "\tTop\r\n\t\\host\\share\r\n\tnext\r\n",
                {"md \"\\Top\"", "md \"\\next\""},
                {"有 1 个文件夹未能创建：", "  第 2 行（网络或设备路径）：\\host\\share"}},
        Outline{
            "device paths and slashes",
            "\\\\?\\UNC\\h\\s\r\n\\\\.\\PhysicalDrive0\r\n\\??\\UNC\\h\\s\r\n//h/s\r\n\\/h\r\n/"
            "\\h\r\n"
            "\\\\\r\n/?\?/x\r\n",
            {},
            {"有 8 个文件夹未能创建：", "  第 1 行（网络或设备路径）：\\\\?\\UNC\\h\\s",
             "  第 2 行（网络或设备路径）：\\\\.\\PhysicalDrive0",
             "  第 3 行（网络或设备路径）：\\??\\UNC\\h\\s", "  第 4 行（网络或设备路径）：//h/s",
             "  第 5 行（网络或设备路径）：\\/h", "  第 6 行（网络或设备路径）：/\\h",
             "  第 7 行（网络或设备路径）：\\\\", "  第 8 行（网络或设备路径）：/?\?/x"}},
        // md reads the path without its double quotes.
        Outline{"a network path behind double quotes",
                "\\\"\\host\\share\r\n\"/\"/h\r\n\"\"//h\r\n",
                {},
                {"有 3 个文件夹未能创建：", "  第 1 行（网络或设备路径）：\\\"\\host\\share",
                 "  第 2 行（网络或设备路径）：\"/\"/h", "  第 3 行（网络或设备路径）：\"\"//h"}},
        // Inside a path, two separators name no share: the folder lies below the one before.
        Outline{"two separators inside a path",
                "Root\r\n\t\\\\inner\r\n",
                {"md \"Root\"", "md \"Root\\\\\\inner\""}},
        Outline{"CP936 names whose second byte is 5C",
                "誠\r\n錦\r\n\t運\r\n\tB\r\n",
                {"md \"誠\"", "md \"錦\"", "md \"錦\\運\"", "md \"錦\\B\""}},
        Outline{"UTF-8 without a mark",
                U8("根\n\t幸運\n\t誠\n"),
                {"md \"根\"", "md \"根\\幸運\"", "md \"根\\誠\""}},
        Outline{"UTF-8 with a mark",
                "\xEF\xBB\xBF" + U8("根\r\n\t幸運\r\n"),
                {"md \"根\"", "md \"根\\幸運\""}},
        // The line limit counts CP936 bytes, as the folder's name is written, whatever the
        // file's encoding: 257 bytes of UTF-8 are 172 of CP936, made whole.
        Outline{"UTF-8 line past 255 bytes of UTF-8",
                "A\r\n\tB\r\n\t\t" + repeated(U8("根"), 85) + "\r\n\t\t\t" + U8("子") + "\r\n",
                {"md \"A\"", "md \"A\\B\"", "md \"A\\B\\" + repeated("根", 85) + "\"",
                 "md \"A\\B\\" + repeated("根", 85) + "\\子\""}},
        // Siblings alike in their first 255 bytes of UTF-8 are two folders.
        Outline{"UTF-8 siblings that differ past 255 bytes of UTF-8",
                "A\r\n\tB\r\n\t\t" + repeated(U8("根"), 84) + U8("甲") + "\r\n\t\t" +
                    repeated(U8("根"), 84) + U8("乙") + "\r\n",
                {"md \"A\"", "md \"A\\B\"", "md \"A\\B\\" + repeated("根", 84) + "甲\"",
                 "md \"A\\B\\" + repeated("根", 84) + "乙\""}},
        Outline{"UTF-16 siblings that differ past 255 bytes of UTF-8",
                utf16(u"A\r\n\tB\r\n\t\t" + std::u16string(84, u'根') + u"甲\r\n\t\t" +
                      std::u16string(84, u'根') + u"乙\r\n"),
                {"md \"A\"", "md \"A\\B\"", "md \"A\\B\\" + repeated("根", 84) + "甲\"",
                 "md \"A\\B\\" + repeated("根", 84) + "乙\""}},
        // A line past 255 bytes of CP936 is never cut into a name that fits: it is too long, the
        // lines below it with it, and the next line at its depth is made.
        Outline{
            "UTF-8 line past 255 bytes of CP936, and its sibling",
            "\t" + repeated(U8("根"), 127) + "ab\r\n\t\t" + U8("子") + "\r\n\t" + U8("旁") + "\r\n",
            {"md \"\\旁\""},
            {"有 2 个文件夹未能创建：", "  第 1 行（路径太长）：" + repeated("根", 28),
             "  第 2 行（上级文件夹未创建）：子"}},
        // What Notepad saves as "Unicode"; 业 is U+4E1A, whose low byte is a Ctrl-Z.
        Outline{"UTF-16 little-endian",
                utf16(u"根\r\n\t幸運\r\n\t业务\r\n"),
                {"md \"根\"", "md \"根\\幸運\"", "md \"根\\业务\""}},
        Outline{"UTF-16 big-endian, CR and LF alone, no end after the last line",
                utf16(u"根\r\t幸運\n\t子", true),
                {"md \"根\"", "md \"根\\幸運\"", "md \"根\\子\""}},
        Outline{"UTF-16 with a Ctrl-Z", utf16(u"根\r\n\x1A\t子\r\n"), {"md \"根\""}},
        Outline{
            "UTF-16 empty lines and the mark alone", utf16(u"\r\n\r\n根\r\n\r\n"), {"md \"根\""}},
        // The cut at 255 bytes applies to the CP936 line and keeps whole characters; the line is
        // then too long for one md command.
        Outline{"UTF-16 line longer than the limit",
                utf16(u"a" + std::u16string(200, u'\u00E9') + u"\r\n\tb\r\n"),
                {},
                {"有 2 个文件夹未能创建：", "  第 1 行（路径太长）：a" + repeated("\xA8\xA6", 27),
                 "  第 2 行（上级文件夹未创建）：b"}}));

// One md command holds a path of 250 bytes of CP936: one byte under, at and over it, in lines
// of UTF-8 and UTF-16 that are longer than 255 bytes in UTF-8 (a name of the line that holds a
// backslash makes two levels, each short enough for a POSIX disk).
std::vector<Outline> atTheCommandsLimit() {
    struct Path {
        const char* label;
        std::u16string tail;
        bool made;
    };
    const Path paths[] = {
        {"one under", u"", true},
        {"at", u"a", true},
        {"one over", u"ab", false},
    };
    std::vector<Outline> outlines;
    static std::deque<std::string> labels;  // the labels live as long as the test names
    for (const Path& p : paths) {
        const std::u16string path =
            std::u16string(80, u'根') + u"\\" + std::u16string(44, u'根') + p.tail;
        std::string utf8Path;
        for (char16_t u : path) utf8::append(utf8Path, u);
        const std::string cp936 = utf8ToCp936(utf8Path).value();
        const Commands folders = p.made ? Commands{"md \"" + cp936 + "\""} : Commands{};
        const Cp936Lines missing = p.made
                                       ? Cp936Lines{}
                                       : Cp936Lines{"有 1 个文件夹未能创建：",
                                                    "  第 1 行（路径太长）：" + repeated("根", 28)};
        for (bool utf16File : {false, true}) {
            labels.push_back(std::string(utf16File ? "UTF-16" : "UTF-8") + " path " + p.label +
                             " the command's limit");
            outlines.push_back(Outline{labels.back().c_str(),
                                       utf16File ? utf16(path + u"\r\n") : utf8Path + "\r\n",
                                       folders, missing});
        }
    }
    return outlines;
}

INSTANTIATE_TEST_SUITE_P(CommandLimit, TreeBuilder, ::testing::ValuesIn(atTheCommandsLimit()));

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

TEST(MissingFolderReport, ListsAsManyLinesAsTheScreenHoldsThenHowManyMore) {
    struct Case {
        const char* label;
        int missing;  // lines 1, 2, ... named n1, n2, ...
        int screenRows;
        Cp936Lines rows;
        int drawnOnRows = 0;  // when the screen has changed since the build began
    };
    auto lines = [](int from, int to) {
        Cp936Lines out;
        for (int n = from; n <= to; ++n) {
            out.push_back("  第 " + std::to_string(n) + " 行（原因不明）：n" + std::to_string(n));
        }
        return out;
    };
    auto report = [](const std::string& head, Cp936Lines body, const std::string& more = "") {
        body.insert(body.begin(), head);
        if (!more.empty()) body.push_back(more);
        return body;
    };
    const Case cases[] = {
        {"none", 0, 22, {}},
        {"one", 1, 22, report("有 1 个文件夹未能创建：", lines(1, 1))},
        // 22 rows: the heading, 19 lines, the completion line and the row below it.
        {"as many as fit", 19, 22, report("有 19 个文件夹未能创建：", lines(1, 19))},
        {"one more than fit", 20, 22,
         report("有 20 个文件夹未能创建：", lines(1, 18), "  另有 2 个未列出")},
        {"thousands", 5000, 22,
         report("有 5000 个文件夹未能创建：", lines(1, 18), "  另有 4982 个未列出")},
        {"a smaller screen", 9, 10,
         report("有 9 个文件夹未能创建：", lines(1, 6), "  另有 3 个未列出")},
        // The screen's size when the rows are drawn counts, not the one the build began with.
        {"a screen grown since", 9, 10,
         report("有 9 个文件夹未能创建：", lines(1, 6), "  另有 3 个未列出"), 22},
        {"a screen shrunk since", 9, 22,
         report("有 9 个文件夹未能创建：", lines(1, 6), "  另有 3 个未列出"), 10},
    };
    for (const auto& c : cases) {
        messages::MissingFolders missing(c.screenRows);
        for (int n = 1; n <= c.missing; ++n) {
            missing.add(n, "n" + std::to_string(n), messages::NotMade::kUnknown);
        }
        Cp936Lines rows;
        const int drawnOn = c.drawnOnRows != 0 ? c.drawnOnRows : c.screenRows;
        for (const Str& row : missing.rows(drawnOn, 80)) rows.push_back(row.str());
        EXPECT_EQ(rows, c.rows) << c.label;
        EXPECT_EQ(missing.count(), c.missing) << c.label;
    }

    // A long name is cut to whole characters within one column less than the screen's width
    // when the rows are drawn, so no line takes two rows.
    messages::MissingFolders missing(22);
    missing.add(10, Str(repeated("根", 100)), messages::NotMade::kUnknown);
    const std::string line = "  第 10 行（原因不明）：" + repeated("根", 27);
    EXPECT_EQ(missing.rows(22, 80).at(1).str(), line);
    EXPECT_EQ(line.size(), 78u);
    EXPECT_EQ(missing.rows(22, 40).at(1).str(), "  第 10 行（原因不明）：" + repeated("根", 7));
    EXPECT_EQ(missing.rows(22, 40).at(0).str(), "有 1 个文件夹未能创建：");

    // Each reason in a few words; a control byte of a name shows as "?".
    const std::pair<messages::NotMade, std::string> reasons[] = {
        {messages::NotMade::kTooLong, "路径太长"},
        {messages::NotMade::kRefusedName, "名称无效"},
        {messages::NotMade::kControlByte, "含控制字符"},
        {messages::NotMade::kTabInName, "名称中有制表符"},
        {messages::NotMade::kNetworkPath, "网络或设备路径"},
        {messages::NotMade::kParentNotMade, "上级文件夹未创建"},
        {messages::NotMade::kFileThere, "已有同名文件"},
        {messages::NotMade::kUnknown, "原因不明"},
    };
    for (const auto& [why, words] : reasons) {
        messages::MissingFolders one(22);
        one.add(3, Str(std::string("a\0b\tc\x1B\x7F", 7)), why);
        EXPECT_EQ(one.rows(22, 80).at(1).str(), "  第 3 行（" + words + "）：a?b?c??");
    }
}

TEST_F(BuildFixture, NamesTheFoldersItCouldNotMakeAboveTheCompletionLine) {
    fs::create_directory("Already");  // there before: no failure
    writeBytes("Blocked", "a file of the user's");
    const std::string outline =
        "Good\r\n"
        "\t问答?\r\n"
        "\t\t子\r\n"  // under a folder that is missing
        "\r\n"
        "CON\r\n"
        "\tok\r\n"
        "Already\r\n"
        "Blocked\r\n"
        "\tinside\r\n"
        "Fine\r\n";
    EXPECT_EQ(build(outline), std::nullopt);
    EXPECT_SCREEN(terminal.screensAtKeys().at(0),
                  {"有 6 个文件夹未能创建：", "  第 2 行（名称无效）：问答?",
                   "  第 3 行（上级文件夹未创建）：子", "  第 5 行（名称无效）：CON",
                   "  第 6 行（上级文件夹未创建）：ok", "  第 8 行（已有同名文件）：Blocked",
                   "  第 9 行（上级文件夹未创建）：inside", std::string(text::kDoneAnyKey)},
                  1, 9);
    EXPECT_TRUE(fs::is_directory("Good") && fs::is_directory("Fine"));
    EXPECT_EQ(readBytes("Blocked"), "a file of the user's");
}

TEST_F(BuildFixture, ManyMissingFoldersNeverScrollTheScreen) {
    std::string outline = "Top\r\n";
    for (int n = 0; n < 30; ++n) outline += "\tbad" + std::to_string(n) + "?\r\n";
    EXPECT_EQ(build(outline), std::nullopt);
    const Screen& screen = terminal.screensAtKeys().at(0);
    EXPECT_EQ(screen.row(1), "有 30 个文件夹未能创建：");
    EXPECT_EQ(screen.row(2), "  第 2 行（名称无效）：bad0?");
    EXPECT_EQ(screen.row(19), "  第 19 行（名称无效）：bad17?");
    EXPECT_EQ(screen.row(20), "  另有 12 个未列出");
    EXPECT_EQ(screen.row(21), std::string(text::kDoneAnyKey));
    EXPECT_EQ(screen.cursor.row, 22);
}

TEST_F(BuildFixture, ShowsOneProgressRowWhileEachFolderIsMade) {
    // The whole screen while each command runs: one row, nothing below it.
    Cp936Lines shown;
    starter.onRun([&](const ChildRun& child) {
        const Screen screen = terminal.screen();
        bool oneRow = true;
        for (int row = 2; row <= VirtualTerminal::kRows; ++row) oneRow &= screen.row(row).empty();
        shown.push_back(oneRow ? screen.row(1) : screen.text());
        sim.run(child);
    });
    const std::string longName = repeated("根", 50);
    EXPECT_EQ(build("\r\n办公软件\r\n\t文字\r\n\r\n\t" + longName + "\r\n"), std::nullopt);
    const Cp936Lines rows = {
        "正在创建文件夹 1/3：办公软件", "正在创建文件夹 2/3：文字",
        // Cut to whole characters within 79 columns.
        "正在创建文件夹 3/3：" + repeated("根", 29),
        "",  // the deletion of the working copy shows none
    };
    EXPECT_EQ(shown, rows);
    EXPECT_EQ(rows[2].size(), 78u);
}

// Ten levels of 33-byte names: the seventh path (237 bytes) is the longest one md command holds
// whole. The eighth is never run as a cut command, what lies below it is named with it, and the
// lines after them find their parents: a sibling of the eighth is too long as well, one of the
// seventh is made under the sixth.
TEST_F(BuildFixture, APathTooLongForOneCommandIsNamedAndItsSiblingsFindTheirPlace) {
    std::string outline;
    std::string path;
    Commands made;
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "L" + std::to_string(level % 10) + std::string(31, 'n');
        outline += std::string(level - 1, '\t') + name + "\r\n";
        path += (level > 1 ? "\\" : "") + name;
        if (level <= 7) made.push_back("md \"" + path + "\"");
    }
    const std::string sixth = made[5].substr(4, made[5].size() - 5);
    outline += std::string(8, '\t') + "under8\r\n";  // beside the ninth
    outline += std::string(7, '\t') + "beside8" + std::string(26, 'n') + "\r\n";
    outline += std::string(6, '\t') + "beside7\r\n";
    made.push_back("md \"" + sixth + "\\beside7\"");
    EXPECT_EQ(build(outline), std::nullopt);
    Commands expected = made;
    expected.push_back("del \"tree.txt\"");
    EXPECT_EQ(starter.commands(), expected);
    EXPECT_SCREEN(
        terminal.screensAtKeys().at(0),
        {"有 5 个文件夹未能创建：", "  第 8 行（路径太长）：L8" + std::string(31, 'n'),
         "  第 9 行（上级文件夹未创建）：L9" + std::string(31, 'n'),
         "  第 10 行（上级文件夹未创建）：L0" + std::string(31, 'n'),
         "  第 11 行（上级文件夹未创建）：under8",
         "  第 12 行（路径太长）：beside8" + std::string(26, 'n'), std::string(text::kDoneAnyKey)},
        1, 8);
    std::string sixthOnDisk = sixth;
    std::replace(sixthOnDisk.begin(), sixthOnDisk.end(), '\\', '/');
    EXPECT_TRUE(fs::is_directory(sixthOnDisk + "/beside7"));
}

// A build of ten thousand levels makes the levels one command holds and names every other.
TEST_F(BuildFixture, AVeryDeepOutlineSaysHowManyFoldersItCouldNotMake) {
    std::string outline;
    for (int level = 0; level < 10000; ++level) outline += std::string(level, '\t') + "a\r\n";
    EXPECT_EQ(build(outline), std::nullopt);
    EXPECT_EQ(starter.commands().size(), 125u + 1u);  // "a", "a\a" ... 249 bytes, and the del
    const Screen& screen = terminal.screensAtKeys().at(0);
    EXPECT_EQ(screen.row(1), "有 9875 个文件夹未能创建：");
    EXPECT_EQ(screen.row(2), "  第 126 行（路径太长）：a");
    EXPECT_EQ(screen.row(3), "  第 127 行（上级文件夹未创建）：a");
    EXPECT_EQ(screen.row(20), "  另有 9857 个未列出");
}

// A name the disk cannot keep (a POSIX disk keeps 255 bytes, and 100 Chinese characters take
// 300 in UTF-8) is never asked for either.
TEST_F(BuildFixture, ANameLongerThanTheDiskKeepsIsNamed) {
    const std::string longName = repeated("根", 100);
    EXPECT_EQ(build("Root\r\n\t" + longName + "\r\n\t\tbelow\r\n\tnext\r\n"), std::nullopt);
    EXPECT_EQ(starter.commands(),
              (Commands{"md \"Root\"", "md \"Root\\next\"", "del \"tree.txt\""}));
    EXPECT_EQ(terminal.screensAtKeys().at(0).row(2),
              "  第 2 行（路径太长）：" + repeated("根", 28));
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
    std::string detail;
};

void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.label;
}

class TreeBuilderStop : public BuildFixture, public ::testing::WithParamInterface<BadLine> {};

// The working copy goes, so that the build can be started again once the line is mended.
TEST_P(TreeBuilderStop, NamesTheLineWaitsForAKeyAndEndsWithStatusOne) {
    const BadLine& b = GetParam();
    writeBytes("tree.txt", b.bytes);
    program.X0 = "tree.txt";
    terminal.type("k");
    EXPECT_EQ(run([&] { program.buildTree(); }), 1);
    EXPECT_EQ(exitReport, "");
    Commands expected = b.folders;
    expected.push_back("del \"tree.txt\"");
    EXPECT_EQ(starter.commands(), expected);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    ASSERT_EQ(terminal.screensAtKeys().size(), 1u);
    std::string message(messages::badLine(b.line, b.detail).view());
    EXPECT_SCREEN(terminal.screensAtKeys()[0], {message, std::string(text::kProgramStops)},
                  static_cast<int>(text::kProgramStops.size()) + 1, 2);
    EXPECT_EQ(message,
              std::string(text::kDepthJumpLine) + std::to_string(b.line) + std::string(b.detail));
    // What was made stays.
    EXPECT_FALSE(fs::exists("tree.txt"));
    for (const std::string& command : b.folders) {
        std::string folder = command.substr(4, command.size() - 5);
        for (char& c : folder) c = c == '\\' ? '/' : c;
        EXPECT_TRUE(fs::is_directory(cp936ToUtf8(folder).value_or(folder))) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TreeBuilderStop,
    ::testing::Values(
        BadLine{
            "first line at depth two", "\t\tDeep\r\n", {}, 1, std::string(text::kDepthJumpDetail)},
        BadLine{"a jump after an empty line",
                "Root\r\n\r\n\t\tX\r\n\tY\r\n",
                {"md \"Root\""},
                3,
                std::string(text::kDepthJumpDetail)},
        BadLine{"a character CP936 cannot hold",
                U8("Root\n\t文件\n\t\xF0\x9F\x93\x81\n"),
                {"md \"Root\"", "md \"Root\\文件\""},
                3,
                std::string(text::kUnconvertibleDetail)},
        // The depth jump stops the build below a line that was not run too.
        BadLine{"a jump below a line with a control byte",
                "Root\r\n\t\x01"
                "bad\r\n\t\t\t\tdeep\r\n",
                {"md \"Root\""},
                3,
                std::string(text::kDepthJumpDetail)},
        BadLine{"UTF-16 with a character CP936 cannot hold",
                utf16(u"根\r\n\t\U0001F4C1\r\n"),
                {"md \"根\""},
                2,
                std::string(text::kUnconvertibleDetail)},
        BadLine{"UTF-16 with a lone surrogate",
                utf16(u"根\r\n\t\xD800x\r\n"),
                {"md \"根\""},
                2,
                std::string(text::kNotUtf16Detail)},
        BadLine{"UTF-16 of an odd byte count",
                utf16(u"根\r\n\t子") + "\n",
                {"md \"根\""},
                2,
                std::string(text::kNotUtf16Detail)},
        BadLine{"marked UTF-8 with a line that is not",
                "\xEF\xBB\xBFRoot\r\n\xB8\xF9\r\n",
                {"md \"Root\""},
                2,
                std::string(text::kUnconvertibleDetail)}));

TEST_F(OutlineFixture, AWorkingCopyThatCannotBeOpenedIsARuntimeError) {
    program.X0 = "missing.txt";
    EXPECT_EQ(run([&] { program.buildTree(); }), 2);
    EXPECT_EQ(exitReport.substr(0, 16), "Runtime error 2\r");
    EXPECT_TRUE(starter.commands().empty());
}

}  // namespace
}  // namespace tolvandrick::testing
