// Byte rules of the outline flows: outside text, the md command's cut, the path steps, the
// space rule, the copy command and the bare name.

#include <gtest/gtest.h>

#include <string>

#include "outline/location.h"
#include "outline/outside_text.h"
#include "outline/path_steps.h"
#include "support/readable.h"

namespace tolvandrick {
namespace {

TEST(OutsideText, DropsQuotesDoublesPercentAndQuotesWhatTheInterpreterWouldSplit) {
    struct Case {
        testing::Cp936 text, argument;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt"},
        {"My Codes.txt", "\"My Codes.txt\""},
        {"\"quoted\"", "quoted"},
        {"a\"b c", "\"ab c\""},
        {"100%", "100%%"},
        {"%userprofile%\\x", "%%userprofile%%\\x"},
        {"R&D", "\"R&D\""},
        {"a|b", "\"a|b\""},
        {"a<b", "\"a<b\""},
        {"a>b", "\"a>b\""},
        {"x^y", "\"x^y\""},
        {" both ", "\" both \""},
        // Unquoted, the interpreter parts arguments at these: "copy a,b" copies a onto b.
        {"tab\there", "\"tab\there\""},
        {"a,b", "\"a,b\""},
        {"a;b", "\"a;b\""},
        {"a=b", "\"a=b\""},
        {"x.txt\ndel *.*\r", "\"x.txtdel *.*\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outside::argument(c.text), c.argument) << c.text;
        EXPECT_EQ(outside::quoted(c.text), "\"" + outside::literal(c.text) + "\"") << c.text;
    }
    EXPECT_EQ(outside::unquoted("\"a\"b%\n\""), "ab%");
}

TEST(MakeFolderCommand, IsCutAt255SoALongPathLosesItsClosingQuote) {
    struct Case {
        testing::Cp936 path, command;
    };
    const std::string a250(250, 'a');
    const Case cases[] = {
        {"Root\\A", "md \"Root\\A\""},
        {"say \"hi\"", "md \"say hi\""},
        {"100%", "md \"100%%\""},
        {"R&D|x<y>z^", "md \"R&D|x<y>z^\""},
        {"", "md \"\""},
        {a250, "md \"" + a250 + "\""},
        {a250 + "b", "md \"" + a250 + "b"},
        {std::string(255, 'c'), "md \"" + std::string(251, 'c')},
        // Counted after the doubling: 125 percent signs become 250 bytes.
        {std::string(125, '%') + "x", "md \"" + std::string(250, '%') + "x"},
        // The cut splits the last pair.
        {std::string(126, '%'), "md \"" + std::string(251, '%')},
    };
    for (const auto& c : cases) {
        Str command = steps::makeFolderCommand(c.path);
        EXPECT_EQ(command, c.command) << c.path;
        EXPECT_LE(command.size(), 255u);
    }
}

TEST(PathSteps, CutBackAndBackUpLookOnlyAtRealBackslashes) {
    struct Case {
        std::string path;
        int last, now;  // now == last: sibling cut-back; now < last: back-up walk
        testing::Cp936 kept;
    };
    const Case cases[] = {
        {"Root\\A\\A2", 2, 2, "Root\\A\\"},
        {"Root", 0, 0, ""},
        {"", 0, 0, ""},
        {"Root\\", 1, 1, "Root\\"},  // a line of TABs only left the backslash: kept whole
        {"A\\B", 0, 0, "A\\"},       // a name's own backslash counts
        // The worked example: Root\A\A2 at depth 2, back to 1 and to 0.
        {"Root\\A\\A2", 2, 1, "Root\\"},
        {"Root\\A\\A2", 2, 0, ""},
        {"R\\A\\B\\C", 3, 1, "R\\"},
        // The last byte is never counted: the backslash of a line of TABs only is passed over.
        {"Root\\A\\", 2, 1, ""},
        {"Root\\A\\", 2, 0, ""},
        {"R\\A\\B\\", 3, 2, "R\\"},
        {"\\Top\\Sub", 2, 0, ""},
        {"\\Top\\Sub", 2, 1, "\\"},
        {"A\\B", 3, 1, ""},  // fewer backslashes than levels: empty
        // 誠 is D5 5C, 運 DF 5C, 錦 E5 5C: their second byte is no backslash.
        {"A\\誠", 1, 1, "A\\"},
        {"誠", 0, 0, ""},
        {"A\\運\\B", 2, 1, "A\\"},
        {"錦\\運", 1, 0, ""},
        {"幸運\\x\\y", 2, 1, "幸運\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::Cp936(steps::nextPath(c.path, c.last, c.now, "n")),
                  testing::Cp936(c.kept + "n"))
            << c.path << " " << c.last << "->" << c.now;
    }
}

// A path that leaves the disk, in whichever spelling Windows takes for one.
TEST(PathSteps, NetworkAndDevicePathsAreThoseThatStartWithTwoSeparators) {
    const std::pair<testing::Cp936, bool> paths[] = {
        {"\\\\host\\share\\x", true},
        {"\\\\127.0.0.1\\c$", true},
        {"//host/share", true},
        {"\\/host", true},
        {"/\\host", true},
        {"\\\\?\\C:\\x", true},
        {"\\\\.\\COM1", true},
        {"\\??\\C:\\x", true},
        {"/?\?/x", true},
        {"\\\\", true},
        {"\\\"\\host", true},  // md leaves the double quote out
        {"\"\"//h", true},
        {"\\x", false},  // the drive's root
        {"\\?x", false},
        {"\\??x", false},
        {"x\\\\y", false},
        {"Root\\\\host\\share", false},
        {" \\\\host", false},
        {"\\", false},
        {"", false},
        {"\xD5\\\\x", false},  // 誠 and a backslash: one separator
    };
    for (const auto& [path, network] : paths) {
        EXPECT_EQ(steps::networkOrDevicePath(path), network) << testing::asLiteral(path);
    }
}

// Names Windows never makes a folder of; the console's CONIN$ and CONOUT$ are devices too.
TEST(PathSteps, NamesWindowsRefuses) {
    const std::pair<testing::Cp936, bool> paths[] = {
        {"CON", true},         {"con.txt", true},  {"a\\NUL", true},   {"COM1", true},
        {"lpt9.x", true},      {"CONIN$", true},   {"conout$", true},  {"CONIN$.txt", true},
        {"x\\CONOUT$ ", true}, {"a?b", true},      {"a:b", true},      {"COM0", false},
        {"CONIN", false},      {"CONIN$x", false}, {"CONOUTS", false}, {"plain", false},
    };
    for (const auto& [path, refused] : paths) {
        EXPECT_EQ(steps::refusedByWindows(path), refused) << testing::asLiteral(path);
    }
}

TEST(Location, SpaceRuleCopyCommandAndBareName) {
    struct Case {
        testing::Cp936 typed, spaced, command, bare;
    };
    const Case cases[] = {
        {"D:\\My Files\\Codes.Txt", "\"D:\\My Files\\Codes.Txt\"",
         "copy \"D:\\My Files\\Codes.Txt\"", "Codes.Txt"},
        {"\"D:\\Outlines\\Tree.txt\"", "D:\\Outlines\\Tree.txt", "copy D:\\Outlines\\Tree.txt",
         "Tree.txt"},
        {"Tree.txt", "Tree.txt", "copy Tree.txt", "Tree.txt"},
        {"My Codes.txt", "\"My Codes.txt\"", "copy \"My Codes.txt\"", "My Codes.txt"},
        {"D:\\My Files\\Codes.Txt\"", "\"D:\\My Files\\Codes.Txt\"",
         "copy \"D:\\My Files\\Codes.Txt\"", "Codes.Txt"},
        {"\"D:\\Outlines\\Tree.txt", "D:\\Outlines\\Tree.txt", "copy D:\\Outlines\\Tree.txt",
         "Tree.txt"},
        {"D:\\R&D\\Codes.Txt", "\"D:\\R&D\\Codes.Txt\"", "copy \"D:\\R&D\\Codes.Txt\"",
         "Codes.Txt"},
        {"%userprofile%\\x.txt", "%userprofile%\\x.txt", "copy %%userprofile%%\\x.txt", "x.txt"},
        {"D:\\2024,05\\Codes.Txt", "\"D:\\2024,05\\Codes.Txt\"", "copy \"D:\\2024,05\\Codes.Txt\"",
         "Codes.Txt"},
        {"a\"b c\\d.txt", "\"a\"b c\\d.txt\"", "copy \"ab c\\d.txt\"", "d.txt"},
        {"", "", "copy ", ""},
        {"D:\\Outlines\\", "D:\\Outlines\\", "copy D:\\Outlines\\", ""},
        {"D:\\幸運.txt", "D:\\幸運.txt", "copy D:\\幸運.txt", "幸運.txt"},
        {"運\\誠.txt", "運\\誠.txt", "copy 運\\誠.txt", "誠.txt"},
        {"CODES.TXT", "CODES.TXT", "copy CODES.TXT", "CODES.TXT"},
        // The slash is no separator on Windows.
        {"/home/me/tree.txt", "/home/me/tree.txt", "copy /home/me/tree.txt", "/home/me/tree.txt"},
    };
    for (const auto& c : cases) {
        Str spaced = location::spaceRule(c.typed);
        EXPECT_EQ(spaced, c.spaced) << c.typed;
        bool blank = outside::needsQuotes(c.typed);
        EXPECT_EQ(location::copyText(spaced, blank), c.command) << c.typed;
        EXPECT_EQ(location::bareName(spaced, false), c.bare) << c.typed;
    }
}

TEST(Location, SpaceRuleAtTheLengthLimit) {
    // 254 bytes with a blank: the quote in front pushes nothing out, the one behind does not fit.
    std::string typed = "a " + std::string(252, 'b');
    Str spaced = location::spaceRule(typed);
    EXPECT_EQ(spaced.view(), "\"" + typed);
    // Its copy, in quotes, is longer than a command holds: the build run does not run it.
    EXPECT_EQ(location::copyText(spaced, true), "copy \"" + typed + "\"");
    EXPECT_GT(location::copyText(spaced, true).size(), Str::capacity());
    // 255 bytes: the quote in front pushes the last byte out.
    std::string full = "a " + std::string(253, 'b');
    EXPECT_EQ(location::spaceRule(full).view(), "\"" + full.substr(0, 254));
    // The backslash put in front of a 255-byte location pushes its last byte out.
    EXPECT_EQ(location::bareName(std::string(255, 'n'), false).view(), std::string(254, 'n'));
}

TEST(Location, PosixPathsAndTheShellQuotesOfADraggedFile) {
    struct Case {
        testing::Cp936 typed, path, bare;
    };
    const Case cases[] = {
        {"/home/me/My Files/tree.txt", "/home/me/My Files/tree.txt", "tree.txt"},
        {"'/home/me/My Files/tree.txt'", "/home/me/My Files/tree.txt", "tree.txt"},
        {"'/home/me/My Files/tree.txt' ", "/home/me/My Files/tree.txt", "tree.txt"},
        {"'/home/me/it'\\''s/a b.txt'", "/home/me/it's/a b.txt", "a b.txt"},
        {"'/home/me/plain.txt'", "/home/me/plain.txt", "plain.txt"},
        {"/home/me/dir\\x.txt", "/home/me/dir\\x.txt", "x.txt"},
        {"/home/me/幸運.txt", "/home/me/幸運.txt", "幸運.txt"},
        // Not a whole shell word: taken as typed.
        {"'unclosed", "'unclosed", "'unclosed"},
        {"'a' b", "'a' b", "'a' b"},
        {"it's.txt", "it's.txt", "it's.txt"},
    };
    for (const auto& c : cases) {
        Str path = location::unwrapShellQuotes(c.typed);
        EXPECT_EQ(path, c.path) << c.typed;
        EXPECT_EQ(location::bareName(location::spaceRule(path), true), c.bare) << c.typed;
    }
}

// Paths as a terminal or a file manager writes them; "~" is the home folder given.
TEST(Location, ShellEscapesAndTheHomeFolderInPosixPaths) {
    struct Case {
        testing::Cp936 typed, path, bare;
    };
    const std::string home = "C:\\Users\\me";
    const Case cases[] = {
        {"/home/me/my\\ dir/a\\ b.txt", "/home/me/my dir/a b.txt", "a b.txt"},
        {"/home/me/my\\ dir/a.txt ", "/home/me/my dir/a.txt", "a.txt"},
        {"/a/b\\ ", "/a/b ", "b "},
        {"/x/it\\'s\\ \\(1\\)\\ \\&\\ \\[2\\]\\ \\$3\\;\\!.txt", "/x/it's (1) & [2] $3;!.txt",
         "it's (1) & [2] $3;!.txt"},
        {"/x/back\\\\slash.txt", "/x/back\\slash.txt", "slash.txt"},
        {"/x/\\幸運.txt", "/x/幸運.txt", "幸運.txt"},
        // 運 ends in the byte of a backslash: it escapes nothing.
        {"/x/運\\ b.txt", "/x/運 b.txt", "運 b.txt"},
        {"/x/trailing\\", "/x/trailing\\", ""},
        {"./my\\ tree.txt", "./my tree.txt", "my tree.txt"},
        {"~/my\\ tree.txt", home + "/my tree.txt", "my tree.txt"},
        {"~", home, "me"},
        {"'~/quoted.txt'", "~/quoted.txt", "quoted.txt"},
        {"'/a b/it'\\''s.txt' ", "/a b/it's.txt", "it's.txt"},
        // Windows paths, and whatever else does not start as a POSIX path, stay as typed.
        {"C:\\My Files\\a.txt", "C:\\My Files\\a.txt", "a.txt"},
        {"\\outlines\\a.txt", "\\outlines\\a.txt", "a.txt"},
        {"outlines\\a.txt", "outlines\\a.txt", "a.txt"},
        {"~user/a.txt", "~user/a.txt", "a.txt"},
        {"..\\a\\ b.txt", "..\\a\\ b.txt", " b.txt"},
    };
    for (const auto& c : cases) {
        Str path = location::fromPosixShell(c.typed, home);
        EXPECT_EQ(path, c.path) << c.typed;
        EXPECT_EQ(location::bareName(location::spaceRule(path), true), c.bare) << c.typed;
    }
    // Without a home folder, or with one too long for the line, "~" stays as typed.
    EXPECT_EQ(location::fromPosixShell("~/a\\ b", "").view(), "~/a\\ b");
    const std::string longHome(250, 'h');
    EXPECT_EQ(location::fromPosixShell("~/abcde", longHome).view(), "~/abcde");
    EXPECT_EQ(location::fromPosixShell("~/abcd", longHome).view(), longHome + "/abcd");
}

}  // namespace
}  // namespace tolvandrick
