// dir: the listing read back column by column, as the program's listing check reads it.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stand_in.h"
#include "support/lines.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using Listing = StandIn;

bool digits(const std::string& line, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (i > line.size() || line[i - 1] < '0' || line[i - 1] > '9') return false;
    }
    return true;
}

// Columns count from 1: yyyy-MM-dd in 1-10.
bool dated(const std::string& line) {
    return line.size() >= 10 && digits(line, 1, 4) && line[4] == '-' && digits(line, 6, 2) &&
           line[7] == '-' && digits(line, 9, 2);
}

struct Entry {
    std::string name;
    std::string size;   // "<DIR>" for a folder
    std::string stamp;  // the date and the time, columns 1-17
};

// Checks every column of an entry line and gives what it describes.
Entry parseEntry(const std::string& line) {
    EXPECT_GE(line.size(), 37u) << line;
    EXPECT_EQ(line.substr(10, 2), "  ") << line;
    EXPECT_TRUE(digits(line, 13, 2) && line[14] == ':' && digits(line, 16, 2)) << line;
    if (line.substr(21, 5) == "<DIR>") {
        EXPECT_EQ(line.substr(17, 4), "    ") << line;
        EXPECT_EQ(line.substr(26, 10), std::string(10, ' ')) << line;
        return {line.substr(36), "<DIR>", line.substr(0, 17)};
    }
    std::string field = line.substr(17, 18);  // columns 18-35, right-aligned
    std::size_t first = field.find_first_not_of(' ');
    EXPECT_NE(first, std::string::npos) << line;
    EXPECT_EQ(field.find_first_not_of("0123456789,", first), std::string::npos) << line;
    EXPECT_EQ(line[35], ' ') << line;
    return {line.substr(36), field.substr(first), line.substr(0, 17)};
}

TEST_F(Listing, EntriesStandInTheColumnsTheProgramReads) {
    for (const char* folder : {"Photos", "文档", " lead dir"}) fs::create_directories(at(folder));
    write("plan.txt", "6bytes");
    write("big.bin", std::string(1536, 'b'));
    write(" lead.txt", "ab");
    for (const char* name :
         {"Codes.Txt", "My Codes.txt", "幸運.txt", "a.txt", "B.txt", "c.txt", "_x.txt"}) {
        write(name, "");
    }
    std::ofstream(at("huge.bin")).close();
    fs::resize_file(at("huge.bin"), 1234567890);  // sparse: no disk is spent
    // Each of those written at 2013-04-09 09:38:59.999999999 UTC, 17:38 in the stand-in's time
    // zone (UTC+8): the listing shows the local date and time, cut to the minute.
    environment["TZ"] = "CST-8";
    const timespec written[2] = {{1365500339, 999999999}, {1365500339, 999999999}};
    for (const auto& entry : fs::directory_iterator(work)) {
        ASSERT_EQ(utimensat(AT_FDCWD, entry.path().c_str(), written, 0), 0) << entry.path();
    }

    // The program's own runner batch: the listing is made while Open.bat still exists.
    Result r = run(batch({"@echo off", "Dir >Path.Txt", "del Open.bat"}));
    Cp936Lines lines = crLfLines(read("Path.Txt"));

    std::size_t i = 0;
    while (i < lines.size() && !dated(lines[i])) ++i;
    ASSERT_GE(i, 2u) << "heading lines first";
    EXPECT_EQ(lines[i - 2], " C:\\work 的目录");
    std::vector<Entry> entries;
    for (; i < lines.size() && dated(lines[i]); ++i) entries.push_back(parseEntry(lines[i]));
    ASSERT_EQ(lines.size() - i, 2u) << "two summary lines, neither dated";

    // "." and ".." first, as on NTFS; Wine 8 sorts " lead dir" before them. Then the names
    // in upper case, so "_" comes after the letters.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {".", "<DIR>"},         {"..", "<DIR>"},
        {" lead dir", "<DIR>"}, {" lead.txt", "2"},
        {"a.txt", "0"},         {"B.txt", "0"},
        {"big.bin", "1,536"},   {"c.txt", "0"},
        {"Codes.Txt", "0"},     {"huge.bin", "1,234,567,890"},
        {"My Codes.txt", "0"},  {"Open.bat", "40"},
        {"Path.Txt", "0"},      {"Photos", "<DIR>"},
        {"plan.txt", "6"},      {"_x.txt", "0"},
        {"幸運.txt", "0"},      {"文档", "<DIR>"},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(entries[k].name, expected[k].first);
        EXPECT_EQ(entries[k].size, expected[k].second) << expected[k].first;
        // The folder itself and the files of this run were written just now.
        if (k > 1 && expected[k].first != "Open.bat" && expected[k].first != "Path.Txt") {
            EXPECT_EQ(entries[k].stamp, "2013-04-09  17:38") << expected[k].first;
        }
    }
    EXPECT_NE(lines[i].find(" 13 个文件 "), std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find(" 1,234,569,474 字节"), std::string::npos) << lines[i];
    EXPECT_FALSE(exists("Open.bat"));
    EXPECT_EQ(r.out, "");
}

TEST_F(Listing, DirOfAFolderListsThatFolder) {
    fs::create_directories(at("Photos"));
    write("Photos/inside.txt", "x");
    Result r = run(batch({"@echo off", "dir photos >list.txt", "dir nothere"}));
    std::string listing = read("list.txt");
    EXPECT_NE(listing.find(" C:\\work\\Photos 的目录\r\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" inside.txt\r\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(" list.txt\r\n"), std::string::npos) << listing;
    EXPECT_EQ(r.err, "找不到文件\r\n");
}

// A POSIX name may hold a line break; Windows names cannot, so none may forge an entry line.
TEST_F(Listing, ANameCannotForgeAnEntry) {
    write("x\n2012-05-08  14:07             1,536 Codes.Txt", "");
    run(batch({"@echo off", "dir >Path.Txt"}));
    std::string listing = read("Path.Txt");
    EXPECT_EQ(listing.find("\n2012-05-08"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" x?2012-05-08  14:07             1,536 Codes.Txt\r\n"),
              std::string::npos)
        << listing;
}

}  // namespace
}  // namespace tolvandrick::testing
