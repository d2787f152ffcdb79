#include "platform/posix/windows_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/charset.h"
#include "platform/files.h"
#include "platform/posix/kept_spellings.h"
#include "platform/posix/letter_case.h"
#include "support/temporary_folder.h"

namespace tolvandrick::winnames {
namespace {

namespace fs = std::filesystem;

// Literals here are CP936, as the program and batch lines spell names; the disk holds UTF-8.
std::string utf8(std::string_view cp936) {
    return cp936ToUtf8(cp936).value();
}

class WindowsNames : public ::testing::Test {
  protected:
    // The drive root is read once per process, so every case shares one tree.
    static void SetUpTestSuite() {
        folder = std::make_unique<testing::TemporaryFolder>("names");
        root = folder->path();
        setenv("TOLVANDRICK_DRIVE_ROOT", root.c_str(), 1);
        fs::create_directories(root / "work" / "Application Data" / "Vantoq");
        fs::create_directories(root / "work" / utf8("運"));
        std::ofstream(root / "work" / "Path.Txt") << "x";
        previous = fs::current_path();
        fs::current_path(root / "work");
    }
    static void TearDownTestSuite() {
        fs::current_path(previous);
        folder.reset();
    }
    static std::unique_ptr<testing::TemporaryFolder> folder;
    static fs::path root;
    static fs::path previous;
};
std::unique_ptr<testing::TemporaryFolder> WindowsNames::folder;
fs::path WindowsNames::root;
fs::path WindowsNames::previous;

TEST_F(WindowsNames, ResolveAsWindowsReadsTheName) {
    struct Case {
        std::string name;
        std::string host;  // "~" stands for the drive root
        bool endsInSeparator = false;
    };
    const std::vector<Case> cases = {
        {"Path.txt", "Path.Txt"},  // an existing entry in any letter case
        {"PATH.TXT", "Path.Txt"},
        {"new.txt", "new.txt"},  // a new name as written
        {"application data\\vantoq\\Tolvandrick\\x", "Application Data/Vantoq/Tolvandrick/x"},
        {"a/b\\\\c", "a/b/c"},
        {"C:\\work\\path.txt", "~/work/Path.Txt"},
        {"\\Top\\Sub", "~/Top/Sub"},
        {"C:path.txt", "Path.Txt"},  // the drive's current folder
        {"C:", "."},
        {"sp ", "sp"},
        {"dot.", "dot"},
        {"dots.. .", "dots"},
        // Only the last name loses all its trailing blanks and dots; one further up keeps its
        // blanks and loses a single trailing dot.
        {"after  \\x", "after  /x"},
        {"one dot.\\x", "one dot/x"},
        {"two dots..\\x", "two dots../x"},
        {" lead", " lead"},
        {"Root\\", "Root", true},
        {"a\\..\\Path.txt", "Path.Txt"},
        {"..\\work\\path.txt", "../work/Path.Txt"},
        {"\\..\\work", "~/work"},  // nothing lies above the root
        {"..\\..\\up", "../up"},   // from the working folder, one below the root, either
        {"..\\..\\..\\work\\path.txt", "../work/Path.Txt"},
        // 運 is DF 5C in CP936: its second byte is a backslash that separates nothing.
        {"運\\幸", utf8("運") + "/" + utf8("幸")},
        {"遼", utf8("遼")},  // second byte "|"
        {"R&D", "R&D"},
        {"x^y", "x^y"},
        {"100%", "100%"},
        {"COM10", "COM10"},
        {"CONSOLE.txt", "CONSOLE.txt"},
        {"CONIN", "CONIN"},
        {"CONOUT$x", "CONOUT$x"},
    };
    for (const auto& c : cases) {
        Resolved r = resolve(c.name);
        std::string expected = c.host[0] == '~' ? root.string() + c.host.substr(1) : c.host;
        EXPECT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.host, expected) << c.name;
        EXPECT_EQ(r.endsInSeparator, c.endsInSeparator) << c.name;
    }
}

TEST_F(WindowsNames, NamesWindowsRefuses) {
    const std::vector<std::string> refused = {
        "ab:c",      "q?",    "s*",    "p|q", "l<r", "g>h",    "a\"b",
        "tab\there", "\x01x", "x\x1f", "...", " ",   "nul\\x", "con.txt\\y",
        "\x81\x20",  // not a CP936 character
        "\xff",
    };
    for (const auto& name : refused) {
        EXPECT_EQ(resolve(name).fault, Fault::kBadName) << name;
        EXPECT_EQ(hostFileName(name), "") << name;  // so that opening it fails
    }
    EXPECT_EQ(resolve("D:\\x").fault, Fault::kNoDrive);  // one drive there is
    struct DeviceCase {
        std::string name;
        Device device;
    };
    const std::vector<DeviceCase> devices = {
        {"NUL", Device::kNul},
        {"nul.txt", Device::kNul},
        {"CON", Device::kCon},
        {"con .txt", Device::kCon},
        {"Com1", Device::kOther},
        {"lpt9.log", Device::kOther},
        {"PRN", Device::kOther},
        {"aux", Device::kOther},
        {"sub\\AUX", Device::kOther},
        // The console's own, as Wine's cmd.exe refuses them.
        {"CONIN$", Device::kOther},
        {"conout$", Device::kOther},
        {"CONOUT$.txt", Device::kOther},
    };
    for (const auto& d : devices) {
        Resolved r = resolve(d.name);
        EXPECT_EQ(r.fault, Fault::kDevice) << d.name;
        EXPECT_EQ(r.device, d.device) << d.name;
    }
}

// What the program asks after each md: the folder md named, by the interpreter's name rules.
TEST_F(WindowsNames, FoldersAreFoundByTheRulesMdWentBy) {
    struct Case {
        std::string name;
        bool exists;
    };
    const std::vector<Case> cases = {
        {"Application Data", true},
        {"application data\\VANTOQ", true},
        {"Application Data\\Vantoq\\", true},
        {"運", true},
        {"運 ", true},  // the trailing blank and dot of the last name go
        {"運.", true},
        {"Application Data  \\Vantoq", false},  // not further up
        {"\\work\\運", true},                   // from the drive root
        {"C:\\work\\Application Data", true},
        {"\\nowhere", false},
        {"missing", false},
        {"Path.Txt", false},  // a file is no folder
        {"Path.Txt\\x", false},
        {"q?", false},  // names Windows refuses
        {"CON", false},
        {"运\\子", false},
        // A last name of dots and blanks only is trimmed away: the folder it stands in.
        {"...", true},
        {" ", true},
        {"Application Data\\. .", true},
        {"missing\\...", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hostFolderExists(c.name), c.exists) << c.name;
}

TEST_F(WindowsNames, TheDriveRootFollowsItsVariable) {
    testing::TemporaryFolder other("other-root");
    setenv("TOLVANDRICK_DRIVE_ROOT", other.path().c_str(), 1);
    EXPECT_EQ(driveRoot(), other.path().string());
    setenv("TOLVANDRICK_DRIVE_ROOT", root.c_str(), 1);
    EXPECT_EQ(driveRoot(), root.string());
}

TEST_F(WindowsNames, TheProgramsOwnFilesFindTheirSpelling) {
    EXPECT_EQ(hostFileName("Path.txt"), "Path.Txt");
    EXPECT_EQ(hostFileName("Open.bat"), "Open.bat");
}

// A folder of thousands of entries is not read for a name; the spelling found is the same.
TEST_F(WindowsNames, SpellingsInALargeFolder) {
    const fs::path big = root / "big";
    fs::create_directories(big);
    for (int i = 0; i < 3000; ++i) std::ofstream(big / ("entry-" + std::to_string(i)));
    for (const char* name : {"open.BAT", "OPEN.BAT", "TOLVANDRICK.Txt", "tolvandrick.TXT"}) {
        std::ofstream(big / name);
    }
    fs::create_directories(big / utf8("運_1"));
    struct Case {
        std::string name;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases = {
        {"Open.bat", "OPEN.BAT"},  // the smallest of two spellings
        {"open.BAT", "open.BAT"},  // the exact one
        {"Tolvandrick.txt", "TOLVANDRICK.Txt"},
        {"Fixit.bat", std::nullopt},
        {utf8("運_1"), utf8("運_1")},
        {utf8("運_2"), std::nullopt},  // no letter: no other spelling to look for
    };
    for (const auto& c : cases) EXPECT_EQ(findEntry(big.string(), c.name), c.found) << c.name;
    fs::remove_all(big);
}

// While a build makes folders, a working file's spelling is found once and kept, until a
// command that could make a folder of that name in some letter case: its text names it with
// quotes, doubled percent signs, trailing dots or blanks, ".." or a folder below it. Anything
// else made meanwhile under another spelling is not looked for; once the build is over it is.
TEST_F(WindowsNames, ABuildKeepsAWorkingFilesSpellingUntilAFolderCouldTakeIt) {
    // Each folder as the interpreter reads its md command's argument.
    struct Case {
        std::string folder;
        bool mayTakeIt;
    };
    const std::vector<Case> cases = {
        {"Other", false},         {"sub\\name.bat", false},     {"KEPT%.BAT", true},
        {"kept%.bat. ", true},    {"sub\\..\\Kept%.Bat", true}, {"KEPT%.BAT\\child", true},
        {"cut\\Kept%.bat", true},
    };
    const std::string name = "Kept%.bat";
    for (const Case& c : cases) {
        {
            posix::keptSpellings::beforeCommand("First");  // the build's first folder
            EXPECT_EQ(hostFileName(name), name) << c.folder;
            fs::create_directory("KEPT%.BAT");  // as a command of the build might make it
            EXPECT_EQ(hostFileName(name), name) << c.folder;
            posix::keptSpellings::beforeCommand(c.folder);
            EXPECT_EQ(hostFileName(name), c.mayTakeIt ? "KEPT%.BAT" : name) << c.folder;
            posix::keptSpellings::beforeKey();  // the build is over
        }
        EXPECT_EQ(hostFileName(name), "KEPT%.BAT") << c.folder;
        fs::remove("KEPT%.BAT");
    }
    // A name already there in another spelling is looked for every time.
    fs::create_directory("KEPT%.BAT");
    {
        posix::keptSpellings::beforeCommand("First");
        EXPECT_EQ(hostFileName(name), "KEPT%.BAT");
        fs::remove("KEPT%.BAT");
        EXPECT_EQ(hostFileName(name), name);
        posix::keptSpellings::beforeKey();
    }
}

TEST_F(WindowsNames, ListingsAndFullNamesAreCp936) {
    EXPECT_EQ(listingName(utf8("幸運.txt")), "幸運.txt");
    EXPECT_EQ(listingName("\xf0\x9f\x98\x80.txt"), "?.txt");  // no such character in CP936
    EXPECT_EQ(listingName(std::string("a\xff") + "b"), "a?b");
    // No Windows name holds a control byte: none may break a listing or reach the terminal.
    EXPECT_EQ(listingName("two\r\nlines\x1b[2J"), "two??lines?[2J");
    EXPECT_EQ(windowsPath(root.string()), "C:\\");
    EXPECT_EQ(windowsPath((root / "work" / utf8("運")).string()), "C:\\work\\運");
}

}  // namespace
}  // namespace tolvandrick::winnames
