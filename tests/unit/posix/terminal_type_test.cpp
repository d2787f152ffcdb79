// A terminal's type: its compiled terminfo entry read, and the cursor position reports that
// tell whether it has an alternate screen now.

#include "platform/posix/terminal_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temporary_folder.h"

namespace tolvandrick::posix {
namespace {

namespace fs = std::filesystem;

void putShort(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled entry as tic writes it: the header, the names, the booleans (hard_copy at 7), the
// numbers (one: columns), the string offsets (cursor_address at 10, enter_ca_mode at 28) and the
// string table. An offset of -1 is a capability the type lacks, -2 one cancelled.
struct Entry {
    bool wideNumbers = false;
    bool hardCopy = false;
    int cursorAddress = 0;  // offset, or -1, -2
    int enterCaMode = 0;
    std::string names = "test|a terminal of the test";
    std::string cup = "\x1b[%i%p1%d;%p2%dH";  // the string table's one string

    std::string bytes() const {
        const std::string table = cup + '\0';
        std::string out;
        putShort(out, wideNumbers ? 01036 : 0432);
        putShort(out, static_cast<int>(names.size() + 1));
        putShort(out, 8);   // booleans
        putShort(out, 1);   // numbers
        putShort(out, 29);  // strings
        putShort(out, static_cast<int>(table.size()));
        out += names + '\0';
        for (int i = 0; i < 8; ++i) out += static_cast<char>(i == 7 && hardCopy ? 1 : 0);
        if (out.size() % 2 != 0) out += '\0';
        putShort(out, 80);
        if (wideNumbers) putShort(out, 0);
        for (int i = 0; i < 29; ++i) {
            putShort(out, i == 10 ? cursorAddress : i == 28 ? enterCaMode : -1);
        }
        return out + table;
    }
};

TEST(TerminalType, AbilitiesOfACompiledEntry) {
    struct Case {
        const char* what;
        Entry entry;
        bool placesCursor;
        bool alternateScreen;
        bool speaksEcma48 = true;
    };
    const std::string names = Entry{}.names;
    const Case cases[] = {
        {"cursor addressing and an alternate screen", {}, true, true},
        {"the 32-bit number format", {true}, true, true},
        {"no cursor addressing", {false, false, -1, -1}, false, false},
        {"cursor addressing cancelled", {false, false, -2, 0}, false, true},
        {"a hard-copy terminal", {false, true, 0, -1}, false, false},
        {"no alternate screen (the Linux console, vt100)", {false, false, 0, -1}, true, false},
        {"an offset past the table", {false, false, 500, 0}, false, true},
        {"the 8-bit control sequence introducer",
         {false, false, 0, -1, names, "\x9b%i%p1%d;%p2%dH"},
         true,
         false},
        {"a VT52's escape of its own",
         {false, false, 0, -1, names, "\x1bY%p1%' '%+%c%p2%' '%+%c"},
         true,
         false,
         false},
        {"an ADM-3A's",
         {false, false, 0, -1, names, "\x1b=%p1%' '%+%c%p2%' '%+%c"},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        auto abilities = abilitiesOfEntry(c.entry.bytes());
        ASSERT_TRUE(abilities) << c.what;
        EXPECT_EQ(abilities->placesCursor, c.placesCursor) << c.what;
        EXPECT_EQ(abilities->alternateScreen, c.alternateScreen) << c.what;
        EXPECT_EQ(abilities->speaksEcma48, c.speaksEcma48) << c.what;
    }
    const std::string whole = Entry{}.bytes();
    for (const std::string& broken : {std::string(), std::string("\x1a\x01", 2),
                                      whole.substr(0, whole.size() - 3), "x" + whole.substr(1)}) {
        EXPECT_FALSE(abilitiesOfEntry(broken)) << broken.size() << " bytes";
    }
}

// The entries are looked for by the type's first letter, or its code in hex, under $TERMINFO
// first; "dumb" places no cursor whatever its entry is, or without one; a type without one is
// taken to.
TEST(TerminalType, AbilitiesOfATypeFromTheTerminfoFolders) {
    testing::TemporaryFolder folder;
    const fs::path& root = folder.path();
    fs::create_directories(root / "g");
    fs::create_directories(root / "6b");
    std::ofstream(root / "g" / "glass", std::ios::binary) << Entry{false, false, -1, -1}.bytes();
    std::ofstream(root / "6b" / "kiosk", std::ios::binary) << Entry{false, false, 0, -1}.bytes();
    // Found before the system's own entry, this one is none: "dumb" is known by its name alone.
    fs::create_directories(root / "d");
    std::ofstream(root / "d" / "dumb", std::ios::binary) << "not an entry";
    const char* before = std::getenv("TERMINFO");
    const std::string saved = before != nullptr ? before : "";
    setenv("TERMINFO", root.c_str(), 1);

    EXPECT_FALSE(abilitiesOfType("glass").placesCursor);
    EXPECT_TRUE(abilitiesOfType("kiosk").placesCursor);
    EXPECT_FALSE(abilitiesOfType("kiosk").alternateScreen);
    EXPECT_FALSE(abilitiesOfType("dumb").placesCursor);
    EXPECT_FALSE(abilitiesOfType("dumb").alternateScreen);
    for (const char* unknown : {"no-such-terminal", "", "../g/glass", "g/glass", ".."}) {
        EXPECT_TRUE(abilitiesOfType(unknown).placesCursor) << unknown;
        EXPECT_TRUE(abilitiesOfType(unknown).alternateScreen) << unknown;
    }
    if (before != nullptr) {
        setenv("TERMINFO", saved.c_str(), 1);
    } else {
        unsetenv("TERMINFO");
    }
}

TEST(TerminalType, CursorReportsAreTakenOutOfWhatWasTyped) {
    struct Case {
        std::string read;
        std::vector<CursorReport> reports;
        std::string left;
    };
    const Case cases[] = {
        {"\x1b[12;5R", {{12, 5}}, ""},
        {"a\x1b[3;4Rb\x1b[A\x1b[1;1R", {{3, 4}, {1, 1}}, "ab\x1b[A"},
        {"\x1b[12;", {}, "\x1b[12;"},                                  // the rest is still to come
        {"\x1b[1;2~\x1b[;2R\x1b[1R", {}, "\x1b[1;2~\x1b[;2R\x1b[1R"},  // keys, not reports
        {"\x1b\x1b[7;80R", {{7, 80}}, "\x1b"},
    };
    for (const Case& c : cases) {
        std::string bytes = c.read;
        EXPECT_EQ(takeCursorReports(bytes), c.reports) << c.read;
        EXPECT_EQ(bytes, c.left) << c.read;
    }
    // A report cut in two by the reads is taken once the rest has come.
    std::string bytes = "x\x1b[12";
    EXPECT_TRUE(takeCursorReports(bytes).empty());
    bytes += ";40R";
    EXPECT_EQ(takeCursorReports(bytes), (std::vector<CursorReport>{{12, 40}}));
    EXPECT_EQ(bytes, "x");
}

TEST(TerminalType, TheProbeTellsAnAlternateScreenByWhereTheCursorCameBack) {
    EXPECT_EQ(alternateScreenFrom({{5, 1}, {5, 1}, {5, 1}}), true);
    EXPECT_EQ(alternateScreenFrom({{5, 1}, {1, 1}, {2, 2}}), false);
    EXPECT_EQ(alternateScreenFrom({{1, 1}, {1, 1}, {2, 2}}), false) << "the cursor at home";
    EXPECT_EQ(alternateScreenFrom({{2, 2}, {1, 1}, {2, 2}}), false) << "the cursor at 2,2";
    EXPECT_EQ(alternateScreenFrom({{5, 1}, {5, 1}}), std::nullopt) << "an answer missing";
    EXPECT_EQ(alternateScreenFrom({}), std::nullopt) << "no answer";
}

// The answer to the primary device attributes, among a terminal's other answers and keys.
TEST(TerminalType, DeviceAttributesAmongWhatTheTerminalSent) {
    const struct {
        std::string_view bytes;
        bool holds;
    } cases[] = {
        {"\x1b[?1;2c", true},      {"\x1b[5;1R\x1b[?62;22c", true},
        {"x\x1b[?6c", true},       {"\x1b[?1;2", false},  // not whole yet
        {"\x1b[?c", false},                               // no attribute
        {"\x1b[1;2c", false},                             // no "?": not this answer
        {"\x1b[?1;2R", false},                            // another sequence
        {"\x1b[?\x1b[?64c", true}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(holdsDeviceAttributes(c.bytes), c.holds) << c.bytes;
}

}  // namespace
}  // namespace tolvandrick::posix
