#include "core/file_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tolvandrick {
namespace {

record::Entry anEntry(record::Kind kind, std::string name) {
    record::Entry e;
    e.kind = kind;
    e.open = false;
    e.owner = {4242, 987654321};
    e.folderIdentity = {0xFE01, 0xA76017};
    e.folderPath = "/home/用户/my work\n";  // any bytes: blanks, a line end
    e.name = std::move(name);
    e.fileIdentity = {0xFE01, 7};
    e.size = 1536;
    e.digest = 0xFFFFFFFFFFFFFFFFULL;
    e.detail = "D:\\Outlines\\Tree.txt";
    return e;
}

bool sameEntry(const record::Entry& a, const record::Entry& b) {
    return a.kind == b.kind && a.open == b.open && a.owner == b.owner &&
           a.folderIdentity == b.folderIdentity && a.folderPath == b.folderPath &&
           a.name == b.name && a.fileIdentity == b.fileIdentity && a.size == b.size &&
           a.digest == b.digest && a.detail == b.detail;
}

TEST(FileRecord, EveryEntryComesBackAsItWasWritten) {
    std::vector<record::Entry> entries;
    for (record::Kind kind :
         {record::Kind::kRunnersBatch, record::Kind::kFixit, record::Kind::kTutorial,
          record::Kind::kCodeFile, record::Kind::kListing, record::Kind::kWorkingCopy,
          record::Kind::kTemporary}) {
        entries.push_back(anEntry(kind, "Codes.Txt"));
    }
    entries[1].open = true;
    entries[2].detail.clear();
    entries[3].owner = {};
    entries[4].name = "树.txt";
    const std::vector<record::Entry> read = record::parse(record::text(entries));
    ASSERT_EQ(read.size(), entries.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(sameEntry(read[i], entries[i])) << i;
    EXPECT_TRUE(record::parse(record::text({})).empty());
}

// A record cut by a power loss on a disk that kept no promise, or changed by hand: each line
// that is not what was written is dropped, the others stay, and nothing else is read into it.
TEST(FileRecord, ALineCutOrChangedIsDroppedAndOnlyIt) {
    const std::string whole = record::text({anEntry(record::Kind::kTutorial, "Learn.Txt"),
                                            anEntry(record::Kind::kListing, "Path.Txt"),
                                            anEntry(record::Kind::kFixit, "Fixit.bat")});
    const std::size_t second = whole.find('\n', whole.find('\n') + 1) + 1;
    const std::size_t third = whole.find('\n', second) + 1;
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> names;
    };
    std::string changed = whole;
    changed[second + 4] = changed[second + 4] == '0' ? '1' : '0';
    std::string swapped = whole;
    swapped.replace(swapped.find("4c6561726e2e547874"), 18, "436f6465732e547874");
    const Case cases[] = {
        {"whole", whole, {"Learn.Txt", "Path.Txt", "Fixit.bat"}},
        {"cut in its last line", whole.substr(0, whole.size() - 5), {"Learn.Txt", "Path.Txt"}},
        {"cut before the last line end",
         whole.substr(0, whole.size() - 1),
         {"Learn.Txt", "Path.Txt"}},
        {"cut in the heading", whole.substr(0, 10), {}},
        {"a byte of the second line changed", changed, {"Learn.Txt", "Fixit.bat"}},
        {"a name changed", swapped, {"Path.Txt", "Fixit.bat"}},
        {"a line lost", whole.substr(0, second) + whole.substr(third), {"Learn.Txt", "Fixit.bat"}},
        {"a line doubled",
         whole + whole.substr(second, third - second),
         {"Learn.Txt", "Path.Txt", "Fixit.bat", "Path.Txt"}},
        {"another heading", "Tolvandrick file record 2" + whole.substr(whole.find('\n')), {}},
        {"CR LF line ends",
         [&] {
             std::string crlf;
             for (char c : whole) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }(),
         {}},
        {"empty", "", {}},
        {"not a record", std::string("\0\xff\n\n\n", 5), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> names;
        for (const record::Entry& e : record::parse(c.text)) names.push_back(e.name);
        EXPECT_EQ(names, c.names);
    }
}

// Fields that are no entry's: a kind or a state unknown, a number out of range or not hex, an
// odd count of digits in a string, one field more or less, an empty name.
TEST(FileRecord, FieldsThatNoEntryHasAreNoEntry) {
    const std::string valid = record::text({anEntry(record::Kind::kListing, "Path.Txt")});
    const std::string heading = valid.substr(0, valid.find('\n') + 1);
    // A line with its check made anew, so that only the field is at fault.
    auto withCheck = [&](const std::string& line) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%llx",
                      static_cast<unsigned long long>(record::digestOf(line)));
        return heading + line + " " + digits + "\n";
    };
    const std::string line = valid.substr(heading.size(), valid.rfind(' ') - heading.size());
    ASSERT_EQ(record::parse(withCheck(line)).size(), 1u);
    auto field = [&](std::size_t index, const std::string& value) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t end; (end = line.find(' ', at)) != std::string::npos; at = end + 1) {
            fields.push_back(line.substr(at, end - at));
        }
        fields.push_back(line.substr(at));
        fields[index] = value;
        std::string out;
        for (const std::string& f : fields) out += (out.empty() ? "" : " ") + f;
        return out;
    };
    const std::string cases[] = {
        field(0, "Q"),   field(0, "LL"),
        field(1, "X"),   field(2, "10000000000000000"),  // 65 bits
        field(2, "-1"),  field(2, "4G"),
        field(2, ""),    field(10, "abc"),
        field(10, "zz"), field(11, "-"),  // no name
        line + " -",     line.substr(0, line.rfind(' ')),
    };
    for (const std::string& bad : cases) {
        EXPECT_TRUE(record::parse(withCheck(bad)).empty()) << bad;
    }
}

TEST(FileRecord, AFolderIsFoundByItsIdentityWhereBothAreKnown) {
    record::Entry e = anEntry(record::Kind::kListing, "Path.Txt");
    e.folderPath = "/old/work";
    // Moved or renamed, or reached through another drive letter: the same folder.
    EXPECT_TRUE(record::inFolder(e, e.folderIdentity, "/new/work"));
    // A new folder where the old one was is another.
    EXPECT_FALSE(record::inFolder(e, {0xFE01, 1}, "/old/work"));
    // Where the host told no identity, the path decides.
    EXPECT_TRUE(record::inFolder(e, {}, "/old/work"));
    EXPECT_FALSE(record::inFolder(e, {}, "/new/work"));
    EXPECT_FALSE(record::inFolder(e, {}, ""));
    e.folderIdentity = {};
    EXPECT_TRUE(record::inFolder(e, {0xFE01, 1}, "/old/work"));
    // The same folder under another drive letter (Wine numbers the volume by the letter): its
    // file index and its path below the letter.
    e.folderIdentity = {0x45, 0xA76017};
    e.folderPath = "D:\\work";
    EXPECT_TRUE(record::inFolder(e, {0x46, 0xA76017}, "E:\\work"));
    EXPECT_FALSE(record::inFolder(e, {0x46, 0xA76018}, "E:\\work"));
    EXPECT_FALSE(record::inFolder(e, {0x46, 0xA76017}, "E:\\other"));
    e.folderPath = "/work";
    EXPECT_FALSE(record::inFolder(e, {0x46, 0xA76017}, "/work"));
}

TEST(FileRecord, TheDigestTellsEveryByte) {
    record::Digest pieces;
    pieces.add("Root\r\n");
    pieces.add("\tA\r\n");
    EXPECT_EQ(pieces.value(), record::digestOf("Root\r\n\tA\r\n"));
    EXPECT_NE(record::digestOf("Root\r\n\tA\r\n"), record::digestOf("Root\r\n\tA\r\n "));
    EXPECT_NE(record::digestOf(""), record::digestOf(std::string(1, '\0')));
    EXPECT_NE(record::digestOf("ab"), record::digestOf("ba"));
}

}  // namespace
}  // namespace tolvandrick
