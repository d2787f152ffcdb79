// Finding a file in a dir listing, in the classic layout and in the layouts real interpreters
// write.

#include "outline/listing.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exec/text_file.h"

namespace tolvandrick {
namespace {

using Lines = std::vector<std::string>;

// Plays one whole scan as a caller would: lines go in one by one until the search wants no more,
// then it is closed and asked for its answer. The table tests here get their answers through this
// helper, so the order of these calls matters to them.
bool finds(const Lines& lines, const std::string& sought) {
    listing::Search search(sought);
    for (const auto& line : lines) {
        // A false from feed() means that no later line can change the answer; the lines after it
        // are never looked at.
        if (!search.feed(line)) break;
    }
    // Has to come before found(): some listings settle the name column only once the last entry is
    // known. In the drive root listing below, " lead.txt" is the first entry, and the names that
    // show where the column starts come after it.
    search.finish();
    return search.found();
}

// Loads a recorded listing, line ends removed, through the same TextFile class the program has.
// OUTLINE_FIXTURES must be a string that holds the folder of the recordings, without a slash at
// its end.
Lines fixture(const std::string& name) {
    TextFile file;
    file.openForReading(std::string(OUTLINE_FIXTURES) + "/" + name);
    Lines lines;
    while (!file.atEnd()) lines.push_back(file.readLine().str());
    file.close();
    return lines;
}

// None of these lines starts with a date, so a search has to pass over them and go on. Used alone,
// they stand for a listing without entries.
const Lines kHeading = {" Volume in drive C has no label.", " Volume Serial Number is 1234-ABCD",
                        "", " Directory of C:\\work", ""};

// Puts the given entries where a real listing has them, behind "." and "..". The totals line stays
// the same however many entries are given; for these tests it matters only that it carries no date
// and so closes the entries.
Lines classic(const Lines& entries) {
    Lines lines = kHeading;
    lines.push_back("2012-05-08  14:07    <DIR>          .");
    lines.push_back("2012-05-08  14:07    <DIR>          ..");
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back("               1 File(s)          1,536 bytes");
    return lines;
}

// Date, two blanks and time take 17 bytes, the size ends at byte 35 and one blank follows, so the
// name starts at column 37, counted from 1. A blank at the front of the name therefore lands in
// column 37 and belongs to it.
std::string file(const std::string& name) {
    return "2012-05-08  14:07             1,536 " + name;
}
// The tag and its padding take 19 bytes after the 17 of date and time, which puts a folder's name
// at column 37 too, the same as a file's.
std::string folder(const std::string& name) {
    return "2012-05-08  14:07    <DIR>          " + name;
}

struct Case {
    const char* label;
    Lines lines;
    std::string sought;
    bool found;
};

// In this layout the name is everything from column 37 to the end of the line, compared whole: a
// trailing blank or a further extension makes it another name. A folder of the sought name is no
// match, but it does not end the scan either, so a file listed after it is still found.
TEST(ListingCheck, ClassicLayoutKeepsItsColumnRules) {
    const Case cases[] = {
        {"exact", classic({file("Codes.Txt")}), "Codes.Txt", true},
        {"listed in capitals", classic({file("CODES.TXT")}), "Codes.Txt", true},
        {"listed in small letters", classic({file("codes.txt")}), "Codes.Txt", true},
        {"sought in capitals", classic({file("Codes.Txt")}), "CODES.TXT", true},
        {"longer name", classic({file("Codes.Txt.bak")}), "Codes.Txt", false},
        {"trailing blank", classic({file("Codes.Txt ")}), "Codes.Txt", false},
        {"shorter name", classic({file("Codes")}), "Codes.Txt", false},
        {"folder of that name", classic({folder("Codes.Txt")}), "Codes.Txt", false},
        {"folder, then the file", classic({folder("Codes.Txt"), file("Codes.Txt")}), "Codes.Txt",
         true},
        {"folder test in any letter case", classic({"2012-05-08  14:07    <dir>          x"}), "x",
         false},
        {"a name's leading blank", classic({file(" lead.txt")}), " lead.txt", true},
        {"CP936, 5C second byte", classic({file("幸運.txt")}), "幸運.txt", true},
        // Upper-casing works byte by byte, inside a character too, on both sides alike.
        {"second byte in a..z",
         classic({file("\xB0"
                       "a.txt")}),
         "\xB0"
         "A.TXT",
         true},
        {"empty name sought, none listed", classic({file("x")}), "", false},
        {"empty name sought and listed", classic({"2012-05-08  14:07             1,536 "}), "",
         true},
        {"no entries at all", kHeading, "Codes.Txt", false},
        {"entries to the very end", {folder("."), file("a"), file("Codes.Txt")}, "Codes.Txt", true},
        {"entries end at the first undated line",
         {folder("."), file("a"), "        1 File(s)", file("Codes.Txt")},
         "Codes.Txt",
         false},
    };
    // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it; the
    // label tells them apart.
    for (const auto& c : cases) EXPECT_EQ(finds(c.lines, c.sought), c.found) << c.label;
}

// Calls the search directly because finds() does not show what feed() returns: true while more
// lines are wanted, false from the match on.
TEST(ListingCheck, TheFirstMatchEndsTheScan) {
    listing::Search search("Codes.Txt");
    EXPECT_TRUE(search.feed(kHeading[0]));
    EXPECT_TRUE(search.feed(folder(".")));
    EXPECT_FALSE(search.feed(file("Codes.Txt")));
    // A caller that feeds on after the match gets false again, and the line does not undo the
    // match.
    EXPECT_FALSE(search.feed(file("more")));
    // Holds without finish(), since in the classic layout the match is decided as its line is fed.
    EXPECT_TRUE(search.found());
}

// Each name is sought in both recordings and has its own expectation for each. The names expected
// to fail are as important as the others: "lead.txt" lacks the blank that is part of the listed
// name, and "My" is only the first word of "My Codes.txt".
TEST(ListingCheck, ReadsWhatWineWritesInBothLocales) {
    const Lines zh = fixture("wine8-zh_CN.UTF-8.txt");
    const Lines en = fixture("wine8-en_US.UTF-8.txt");
    struct Sought {
        std::string name;
        bool zh, en;
    };
    const Sought sought[] = {
        {" lead.txt", true, true},  // listed before ".", whose name column decides
        {"lead.txt", false, false}, {"Codes.Txt", true, true},
        {"CODES.TXT", true, true},  {"My Codes.txt", true, true},
        {"big.bin", true, true},    {"plan.txt", true, true},
        {"Open.bat", true, true},   {"Path.Txt", true, true},
        {"幸運.txt", true, false},  // under en_US the name was written in another code page
        {"Photos", false, false},   {" lead dir", false, false},
        {"文档", false, false},     {".", false, false},
        {"Codes", false, false},    {"My", false, false},
        {"", false, false},
    };
    for (const auto& s : sought) {
        // The quotes in the message make a leading blank or an empty name visible.
        EXPECT_EQ(finds(zh, s.name), s.zh) << "zh_CN: '" << s.name << "'";
        EXPECT_EQ(finds(en, s.name), s.en) << "en_US: '" << s.name << "'";
    }
}

// Here the name column is not fixed but comes from the listing itself. In the zh-CN lines "."
// stands at column 37 and the "l" of lead.txt at 38, so the name has one leading blank; in the
// en-US lines the same two stand at 40 and 41.
TEST(ListingCheck, ReadsTheLayoutsOfWindowsSinceVista) {
    // zh-CN: the classic columns with "/" in the date.
    const Lines zhCn = {
        " 驱动器 C 中的卷没有标签。",
        " 卷的序列号是 1234-ABCD",
        "",
        " C:\\work 的目录",
        "",
        "2012/05/08  14:07    <DIR>          .",
        "2012/05/08  14:07    <DIR>          ..",
        "2012/05/08  14:07             1,536  lead.txt",
        "2012/05/08  14:07    <JUNCTION>     Codes.Txt [C:\\x]",
        "2012/05/08  14:07    <SYMLINKD>     Tree.txt [C:\\y]",
        "2012/05/08  14:07                 6 plan.txt",
        "2012/05/08  14:07                 2 幸運.txt",
        "               3 个文件          1,544 字节",
    };
    // en-US: a 12-hour time with its marker moves the tag and the names three columns right.
    const Lines enUs = {
        " Volume in drive C has no label.",
        "",
        "05/08/2012  02:07 PM    <DIR>          .",
        "05/08/2012  02:07 PM    <DIR>          ..",
        "05/08/2012  02:07 PM             1,536  lead.txt",
        "05/08/2012  02:07 PM    <DIR>          Codes.Txt",
        "05/08/2012  02:07 PM                 6 plan.txt",
        "05/08/2012  09:15 AM        12,345,678 Tree.txt",
        "05/08/2012  12:00 PM                 4 noon.txt",
        "05/08/2012  12:07 AM                 5 midnight.txt",
        "               3 File(s)     12,347,220 bytes",
    };
    // A drive's root has no "." entry; the leftmost name start is the column.
    const Lines root = {
        " Directory of C:\\",
        "",
        "2012/05/08  14:07             1,536  lead.txt",
        "2012/05/08  14:07    <DIR>          Users",
        "2012/05/08  14:07                 6 plan.txt",
        "               2 个文件          1,542 字节",
    };
    // A 12-hour clock with its marker in front; the German date.
    const Lines marker = {
        "2012/05/08  下午 02:07    <DIR>          .",
        "2012/05/08  下午 02:07                 6 plan.txt",
    };
    // The ISO date of the classic layout with a 12-hour time (en-CA): the marker shifts the
    // columns as in en-US, so the classic columns do not hold.
    const Lines isoTwelveHour = {
        "2012-05-08  02:07 PM    <DIR>          .",
        "2012-05-08  12:00 PM                 6 plan.txt",
    };
    const Lines dotted = {
        "08.05.2012  14:07    <DIR>          .",
        "08.05.2012  14:07                 6 Tree.txt",
    };
    // For the root listing the smallest start counts: Users and plan.txt start at 37, lead.txt at
    // 38, which again gives " lead.txt" with its blank.
    const Case cases[] = {
        {"zh-CN leading blank", zhCn, " lead.txt", true},
        {"zh-CN no blank", zhCn, "lead.txt", false},
        {"zh-CN junction is a folder", zhCn, "Codes.Txt", false},
        {"zh-CN directory link is a folder", zhCn, "Tree.txt", false},
        {"zh-CN plain", zhCn, "PLAN.TXT", true},
        {"zh-CN CP936", zhCn, "幸運.txt", true},
        {"en-US leading blank", enUs, " lead.txt", true},
        {"en-US folder", enUs, "Codes.Txt", false},
        {"en-US plain", enUs, "plan.txt", true},
        {"en-US big", enUs, "Tree.txt", true},
        {"en-US at noon", enUs, "noon.txt", true},
        {"en-US after midnight", enUs, "midnight.txt", true},
        {"root leading blank", root, " lead.txt", true},
        {"root plain", root, "plan.txt", true},
        {"root folder", root, "Users", false},
        {"marker before the time", marker, "plan.txt", true},
        {"dotted date", dotted, "Tree.txt", true},
        {"ISO date, 12-hour time", isoTwelveHour, "plan.txt", true},
    };
    for (const auto& c : cases) EXPECT_EQ(finds(c.lines, c.sought), c.found) << c.label;
}

TEST(ListingCheck, EntryLinesOfEveryLayoutAndNoneOfTheOthers) {
    struct Line {
        std::string text;
        bool entry;
        bool folder;
        std::size_t nameStart;
    };
    const Line lines[] = {
        {"2012-05-08  14:07    <DIR>          Photos", true, true, 37},
        {"2012-05-08  14:07             1,536 plan.txt", true, false, 37},
        {"2026/12/22     12:52  <DIR>         .", true, true, 37},
        {"2026/12/22     12:52            40  Open.bat", true, false, 37},
        {"12/22/2026  12:52 PM             2   lead.txt", true, false, 38},
        {"05/08/2012  02:07 PM    <DIR>          .", true, true, 40},
        {"2012-05-08  14:07             1,536", true, false, 36},
        {" Volume in drive C has no label.", false, false, 0},
        {"       8 files                    1,637 bytes", false, false, 0},
        {"驱动器 Z 没有卷标。", false, false, 0},
        {"Directory of C:\\Users\\demo\\work", false, false, 0},
        {"2012-05-08", false, false, 0},
        {"2012-05-08  14:07", false, false, 0},
        {"2012-05-08  noon  <DIR>  x", false, false, 0},
        {"12:52  2012-05-08  <DIR>  x", false, false, 0},
        {"1/2  12:52  <DIR>  x", false, false, 0},
        // A date is three groups of digits, each separator between two of them, one kind alone.
        {"2012--08  14:07    <DIR>          x", false, false, 0},
        {"2012-05/08  14:07    <DIR>          x", false, false, 0},
        {"2012-05-08-09  14:07    <DIR>          x", false, false, 0},
        {"-2012-05  14:07    <DIR>          x", false, false, 0},
        {"2012-05-  14:07    <DIR>          x", false, false, 0},
        {"2012:05:08  14:07    <DIR>          x", false, false, 0},
        {"", false, false, 0},
    };
    for (const auto& l : lines) {
        auto entry = listing::parseEntry(l.text);
        ASSERT_EQ(entry.has_value(), l.entry) << l.text;
        if (!entry) continue;
        EXPECT_EQ(entry->folder, l.folder) << l.text;
        EXPECT_EQ(entry->nameStart, l.nameStart) << l.text;
    }
}

// A size wider than its field moves the name right by as many columns as it passes the field's
// right edge: under Wine from 100,000,000 bytes (11 characters) on. The edge is where the
// narrowest size ends, whether that line comes before the wide one or after it.
TEST(ListingCheck, ReadsTheNameBehindASizeWiderThanItsField) {
    const Lines large = fixture("wine8-zh_CN.UTF-8-large.txt");
    const std::string dot = "  2027/1/5     05:21  <DIR>         .";
    auto wine = [](const std::string& size, const std::string& name) {
        return "  2027/1/5     05:21" +
               std::string(14 - std::min<std::size_t>(size.size(), 10), ' ') + size + "  " + name;
    };
    const Lines wideFirst = {dot, wine("100,000,000", "Codes.Txt"), wine("26", "Open.bat")};
    const Lines wideLast = {dot, wine("26", "Open.bat"), wine("1,000,000,000", "Codes.Txt")};
    const Lines rootWide = {wine("100,000,000", "Codes.Txt"), wine("6", "plan.txt"),
                            "       2 files"};
    // Windows since Vista: sizes of 13 characters still fit the field, one blank before the name.
    const Lines vista = {
        "2012/05/08  14:07    <DIR>          .",
        "2012/05/08  14:07     1,000,000,000 Codes.Txt",
        "2012/05/08  14:07       100,000,000  lead.bin",
        "2012/05/08  14:07                26 Open.bat",
    };
    const Case cases[] = {
        {"11 characters, leading blank kept", large, " lead.bin", true},
        {"11 characters, the blank is no name", large, "lead.bin", false},
        {"11 characters", large, "Codes.Txt", true},
        {"13 characters", large, "huge.bin", true},
        {"17 characters", large, "tera.bin", true},
        {"10 characters", large, "tree.txt", true},
        {"small", large, "Open.bat", true},
        {"a blank more is another name", large, " Codes.Txt", false},
        {"wide, then the narrow one", wideFirst, "Codes.Txt", true},
        {"wide, then the narrow one: no blank name", wideFirst, " Codes.Txt", false},
        {"narrow, then a wide one", wideLast, "Codes.Txt", true},
        {"no \".\": the leftmost name decides", rootWide, "Codes.Txt", true},
        {"no \".\": no blank name", rootWide, " Codes.Txt", false},
        {"Vista, 13 characters", vista, "Codes.Txt", true},
        {"Vista, leading blank", vista, " lead.bin", true},
        {"Vista, small", vista, "Open.bat", true},
    };
    for (const auto& c : cases) EXPECT_EQ(finds(c.lines, c.sought), c.found) << c.label;
}

// Wine pads a short date on the left ("  2020/3/4", "  3/4/2020") and an hour of one digit.
TEST(ListingCheck, ReadsEntriesWhoseDateStandsBehindBlanks) {
    // The padding keeps the name at column 37, in line with the "." above it. Were the padded line
    // taken for an undated one, the entries would end there and Codes.Txt would not be found.
    const Lines zh = {
        "Directory of Z:\\work",
        "",
        "2026/12/22     21:11  <DIR>         .",
        "  2020/3/4     05:06             5  Codes.Txt",
        "       1 file                         5 bytes",
    };
    const Lines en = {
        "12/22/2026   9:11 PM  <DIR>         .",
        "  3/4/2020   5:06 PM             5  Codes.Txt",
    };
    EXPECT_TRUE(finds(zh, "Codes.Txt"));
    EXPECT_TRUE(finds(en, "codes.txt"));
}

// Every layout's entry lines are read as entries, the name found behind the tag or the size.
TEST(ListingCheck, EntriesOfEveryLayoutAreRead) {
    struct Line {
        std::string text;
        bool folder;
        std::string name;
    };
    // The rows vary one part at a time: seconds in the time, a marker joined to it, a year of two
    // digits, points or commas in the size. The size of twenty nines is beyond 64 bits, so a size
    // must not have to fit a number to be recognised.
    const Line lines[] = {
        {"2012-05-08  14:07             1,536 plan.txt", false, "plan.txt"},
        {"2012-05-08  14:07    <DIR>          Photos", true, "Photos"},
        {"2026/12/22     12:52            40  Open.bat", false, "Open.bat"},
        {"  2020/3/4     05:06             5  Codes.Txt", false, "Codes.Txt"},
        {"05/08/2012  02:07 PM        12,345,678 Tree.txt", false, "Tree.txt"},
        {"  3/4/2020   5:06 PM             5  Codes.Txt", false, "Codes.Txt"},
        {"2012/05/08  下午 02:07                 6 plan.txt", false, "plan.txt"},
        {"08.05.2012  14:07:33            1.536 Tree.txt", false, "Tree.txt"},
        {"05-08-12  02:07p             1,536 old.txt", false, "old.txt"},
        {"2012-05-08  14:07  99999999999999999999 huge", false, "huge"},
    };
    for (const auto& l : lines) {
        auto entry = listing::parseEntry(l.text);
        ASSERT_TRUE(entry.has_value()) << l.text;
        EXPECT_EQ(entry->folder, l.folder) << l.text;
        // nameStart counts from 1 and substr from 0: a start of 37 gives substr(36), "plan.txt". A
        // start of 0 would wrap around and make substr throw.
        EXPECT_EQ(l.text.substr(entry->nameStart - 1), l.name) << l.text;
    }
}

}  // namespace
}  // namespace tolvandrick
