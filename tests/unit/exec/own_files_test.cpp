// Which file of the working folder is the program's own: by the record of what it made, or by
// what content alone proves. Near misses of every working file: one byte more or less, another
// identity, a record that says nothing of it.

#include "exec/own_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/working_files.h"
#include "platform/charset.h"
#include "platform/file_record.h"
#include "platform/files.h"
#include "support/program_fixture.h"
#include "support/record_entries.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;
using record::Kind;

std::string tutorialIn(std::string (*charset)(std::string_view)) {
    std::string bytes;
    for (const std::string& line : working::tutorialLines(charset)) bytes += line + "\r\n";
    return bytes;
}
std::string cp936(std::string_view text) {
    return std::string(text);
}
std::string utf8(std::string_view text) {
    return cp936ToUtf8(text).value_or("");
}

std::string fixitBytes() {
    std::string bytes;
    for (std::string_view line : working::fixitLines()) bytes += std::string(line) + "\r\n";
    return bytes;
}

class OwnFiles : public InTemporaryFolder {
  protected:
    std::filesystem::path recordFolder() const {
        return home_.folder.path() / "Application Data" / "Vantoq" / "Tolvandrick";
    }
    void clean() {
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        fs::remove_all(home_.folder.path() / "Application Data");
    }

    HomeOfItsOwn home_;
};

enum Recorded { kNone, kBeingMade, kMade };

struct NearMiss {
    const char* label;
    std::string name;
    std::string bytes;
    Recorded recorded;
    Kind kind;
    bool own;
    // After the entry was recorded: what the user, or another program, did to the file.
    std::function<void()> afterwards = [] {};
};

TEST_F(OwnFiles, EveryWorkingFileIsTheProgramsOnlyAsTheRecordOrItsContentProves) {
    const std::string runner = "@echo off\r\nmd \"Root\\A\"\r\ndel Open.bat\r\n";
    const std::string tutorial = tutorialIn(cp936);
    const std::string tutorialUtf8 = tutorialIn(utf8);
    const std::string listing =
        " Volume in drive C has no label.\r\n\r\n Directory of C:\\work\r\n";
    const std::vector<NearMiss> cases = {
        // The runner's batch file, written anew for every command.
        {"Open.bat being written", "Open.bat", runner, kBeingMade, Kind::kRunnersBatch, true},
        {"Open.bat cut in its command", "Open.bat", runner.substr(0, 16), kBeingMade,
         Kind::kRunnersBatch, true},
        {"Open.bat of any command", "Open.bat", "@echo off\r\nstart \"\" backup.exe\r\n",
         kBeingMade, Kind::kRunnersBatch, true},
        {"Open.bat with a line more", "Open.bat", runner + "echo mine\r\n", kBeingMade,
         Kind::kRunnersBatch, false},
        {"Open.bat that echoes", "Open.bat", "@echo on\r\n", kBeingMade, Kind::kRunnersBatch,
         false},
        {"Open.bat of the runner's shape, unrecorded", "Open.bat", runner, kNone,
         Kind::kRunnersBatch, false},
        {"Open.bat empty", "Open.bat", "", kNone, Kind::kRunnersBatch, true},
        // Fixit.bat.
        {"Fixit.bat cut", "Fixit.bat", fixitBytes().substr(0, 30), kBeingMade, Kind::kFixit, true},
        {"Fixit.bat cut, unrecorded", "Fixit.bat", fixitBytes().substr(0, 30), kNone, Kind::kFixit,
         false},
        {"Fixit.bat whole, unrecorded", "Fixit.bat", fixitBytes(), kNone, Kind::kFixit, true},
        {"Fixit.bat and one byte", "Fixit.bat", fixitBytes() + " ", kBeingMade, Kind::kFixit,
         false},
        // The tutorial, in either charset.
        {"Learn.Txt cut in CP936", "Learn.Txt", tutorial.substr(0, 61), kBeingMade, Kind::kTutorial,
         true},
        {"Learn.Txt cut in UTF-8", "Learn.Txt", tutorialUtf8.substr(0, 61), kBeingMade,
         Kind::kTutorial, true},
        {"Learn.Txt and a line of notes", "Learn.Txt", tutorial + "my notes\r\n", kBeingMade,
         Kind::kTutorial, false},
        {"Learn.Txt as made", "Learn.Txt", tutorialUtf8, kMade, Kind::kTutorial, true},
        {"Learn.Txt, one byte added in place", "Learn.Txt", tutorialUtf8, kMade, Kind::kTutorial,
         false, [&] { writeBytes("Learn.Txt", tutorialUtf8 + "x"); }},
        {"Learn.Txt, one byte less in place", "Learn.Txt", tutorialUtf8, kMade, Kind::kTutorial,
         false, [&] { writeBytes("Learn.Txt", tutorialUtf8.substr(1)); }},
        {"Learn.Txt saved unchanged by renaming", "Learn.Txt", tutorial, kMade, Kind::kTutorial,
         true,
         [&] {
             writeBytes("saved", tutorial);
             fs::rename("saved", "Learn.Txt");
         }},
        {"Learn.Txt whole, in the other charset, unrecorded", "Learn.Txt", tutorial, kNone,
         Kind::kTutorial, true},
        {"Learn.Txt cut, unrecorded", "Learn.Txt", tutorial.substr(0, 61), kNone, Kind::kTutorial,
         false},
        // The listing.
        {"Path.Txt being made by dir", "Path.Txt", listing, kBeingMade, Kind::kListing, true},
        {"Path.Txt as made", "Path.Txt", listing, kMade, Kind::kListing, true},
        {"Path.Txt with the user's notes after it", "Path.Txt", listing, kMade, Kind::kListing,
         false, [&] { writeBytes("Path.Txt", listing + "my notes\r\n"); }},
        {"Path.Txt replaced by another file", "Path.Txt", listing, kMade, Kind::kListing, false,
         [&] {
             writeBytes("other", listing);
             fs::rename("other", "Path.Txt");
         }},
        {"a listing of this folder, unrecorded", "Path.Txt", listing, kNone, Kind::kListing, false},
        {"Path.Txt empty", "Path.Txt", "", kNone, Kind::kListing, true},
        // The code file the user writes.
        {"Codes.Txt made empty", "Codes.Txt", "", kMade, Kind::kCodeFile, true},
        {"Codes.Txt being made, one byte in it", "Codes.Txt", "x", kBeingMade, Kind::kCodeFile,
         false},
        {"Codes.Txt made empty, then written", "Codes.Txt", "", kMade, Kind::kCodeFile, false,
         [] { writeBytes("Codes.Txt", "R"); }},
        {"Codes.Txt of one byte, unrecorded", "Codes.Txt", "R", kNone, Kind::kCodeFile, false},
        // A working copy, under any name.
        {"a working copy being copied", "tree.txt", "Root\r\n\tA", kBeingMade, Kind::kWorkingCopy,
         true},
        {"a working copy as copied", "tree.txt", "Root\r\n\tA\r\n", kMade, Kind::kWorkingCopy,
         true},
        {"a working copy the user changed", "tree.txt", "Root\r\n\tA\r\n", kMade,
         Kind::kWorkingCopy, false, [] { writeBytes("tree.txt", "Root\r\n\tA\r\n\tB\r\n"); }},
        {"a code file, unrecorded", "tree.txt", "Root\r\n", kNone, Kind::kWorkingCopy, false},
        {"an empty code file, unrecorded", "tree.txt", "", kNone, Kind::kWorkingCopy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clean();
        writeBytes(c.name, c.bytes);
        if (c.recorded == kBeingMade) leaveInRecord({entryHere(c.kind, c.name)});
        if (c.recorded == kMade) leaveInRecord({madeEntryHere(c.kind, c.name)});
        c.afterwards();
        const working::OwnFiles own;
        EXPECT_EQ(own.isOwn(c.name), c.own);
        EXPECT_EQ(own.mayWrite(c.name), c.own);
        EXPECT_FALSE(own.changedSinceMade(c.name));  // this run made nothing
    }
}

// A file of this run's is the program's while it is what the run made; the user's once the user
// changed it, and said to be this run's own, changed.
TEST_F(OwnFiles, AFileThisRunMadeIsTheUsersOnceChanged) {
    working::OwnFiles own;
    own.making("Learn.Txt", Kind::kTutorial);
    writeBytes("Learn.Txt", "the tutorial\r\n");
    own.made("Learn.Txt");
    EXPECT_TRUE(own.isOwn("Learn.Txt"));
    EXPECT_FALSE(own.changedSinceMade("Learn.Txt"));
    writeBytes("Learn.Txt", "the tutorial\r\nmy notes\r\n");
    EXPECT_FALSE(own.isOwn("Learn.Txt"));
    EXPECT_TRUE(own.changedSinceMade("Learn.Txt"));
    // Gone: nothing to change, and the entry goes.
    fs::remove("Learn.Txt");
    own.gone("Learn.Txt");
    EXPECT_FALSE(own.changedSinceMade("Learn.Txt"));
    EXPECT_TRUE(own.mayWrite("Learn.Txt"));
    for (const record::Entry& e : recordEntries()) EXPECT_NE(e.name, "Learn.Txt");
}

// On a case-sensitive disk the user may keep a file of the same name in another letter case:
// the record knows the one it made by its exact name, and never the other.
TEST_F(OwnFiles, ACaseTwinOfTheUsersIsNeverTheProgramsOwn) {
    working::OwnFiles own;
    own.making("Learn.Txt", Kind::kTutorial);
    writeBytes("Learn.Txt", tutorialIn(cp936).substr(0, 40));
    writeBytes("learn.txt", "the user's notes\r\n");
    EXPECT_TRUE(own.isOwn("Learn.Txt"));
    EXPECT_FALSE(own.isOwn("learn.txt"));
    own.made("Learn.Txt");
    EXPECT_TRUE(own.isOwn("Learn.Txt"));
    EXPECT_FALSE(own.isOwn("learn.txt"));
    const std::vector<std::string> spellings = hostSpellingsOf("LEARN.TXT");
    EXPECT_EQ(spellings.size(), 2u);
    // The program's gone: the user's twin is still no file of the program's.
    fs::remove("Learn.Txt");
    own.gone("Learn.Txt");
    EXPECT_FALSE(own.isOwn("learn.txt"));
    EXPECT_FALSE(own.mayWrite("Learn.Txt"));  // the name now leads to the user's file
}

// A folder renamed or moved keeps its entries (they name it by its identity); a new folder where
// the old one was does not take them.
TEST_F(OwnFiles, ARenamedFolderKeepsItsEntriesAndANewOneAtItsPlaceHasNone) {
    fs::create_directory("old");
    fs::current_path("old");
    writeBytes("Path.Txt", "a listing, cut");
    leaveInRecord({entryHere(Kind::kListing, "Path.Txt")});
    fs::current_path("..");
    fs::rename("old", "new");
    fs::current_path("new");
    EXPECT_TRUE(working::OwnFiles().isOwn("Path.Txt"));
    fs::current_path("..");
    fs::create_directory("old");
    fs::current_path("old");
    writeBytes("Path.Txt", "a listing, cut");
    EXPECT_FALSE(working::OwnFiles().isOwn("Path.Txt"));
    fs::current_path("..");
}

// The record drops at the start what it no longer needs: entries of files that are gone, and
// the interpreter's temporary files a copy that did not end left (the files go too). What a run
// that still goes on holds stays, in any folder.
TEST_F(OwnFiles, TheStartDropsWhatIsGoneAndTheTemporariesOfCopiesThatEnded) {
    fs::create_directories("elsewhere");
    fs::current_path("elsewhere");
    writeBytes("Codes.Txt.tolvandrick-copy-Ab12Cd", "half a copy");
    writeBytes(".tolvandrick-copy-Xy34Zw", "another copy's");
    writeBytes("Path.Txt", "a listing");
    record::Entry leftTemporary = entryHere(Kind::kTemporary, "Codes.Txt.tolvandrick-copy-Ab12Cd");
    record::Entry runningTemporary = entryHere(Kind::kTemporary, ".tolvandrick-copy-Xy34Zw");
    runningTemporary.owner = hostThisProcess();
    record::Entry gone = entryHere(Kind::kWorkingCopy, "tree.txt");
    record::Entry present = entryHere(Kind::kListing, "Path.Txt");
    record::Entry runningElsewhere = entryHere(Kind::kListing, "Gone.Txt");
    runningElsewhere.owner = hostThisProcess();
    leaveInRecord({leftTemporary, runningTemporary, gone, present, runningElsewhere});
    fs::current_path("..");

    working::OwnFiles own;
    own.load();
    own.beginRun();
    EXPECT_FALSE(fs::exists("elsewhere/Codes.Txt.tolvandrick-copy-Ab12Cd"));
    EXPECT_TRUE(fs::exists("elsewhere/.tolvandrick-copy-Xy34Zw"));
    EXPECT_EQ(readBytes("elsewhere/Path.Txt"), "a listing");
    std::vector<std::string> names;
    for (const record::Entry& e : recordEntries()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{".tolvandrick-copy-Xy34Zw", "Path.Txt", "Gone.Txt",
                                               "Open.bat"}));
}

// However many leftovers of other folders it holds, the record stays small: the oldest go first,
// this folder's never.
TEST_F(OwnFiles, TheRecordStaysSmall) {
    fs::create_directories("elsewhere");
    fs::current_path("elsewhere");
    std::vector<record::Entry> many;
    for (std::size_t i = 0; i < record::kMostEntries + 10; ++i) {
        const std::string name = "tree" + std::to_string(i) + ".txt";
        writeBytes(name, "Root\r\n");
        many.push_back(entryHere(Kind::kWorkingCopy, name));
    }
    leaveInRecord(many);
    fs::current_path("..");
    working::OwnFiles own;
    own.load();
    own.beginRun();
    own.making("Path.Txt", Kind::kListing);
    const std::vector<record::Entry> entries = recordEntries();
    ASSERT_EQ(entries.size(), record::kMostEntries);
    EXPECT_EQ(entries.front().name, "tree12.txt");
    EXPECT_EQ(entries.back().name, "Path.Txt");
}

// A record that cannot be read or written (its folder is a file, the record a folder, its text
// no record at all) costs only the knowledge of earlier runs: the run knows its own files, and
// nothing of the user's is taken for the program's.
TEST_F(OwnFiles, ARecordThatCannotBeHadCostsOnlyWhatEarlierRunsLeft) {
    const std::vector<std::function<void()>> spoilers = {
        [this] { writeBytes(home_.folder.path() / "Application Data", "the user's"); },
        [this] { fs::create_directories(recordFolder() / "WorkingFiles.record"); },
        [this] {
            fs::create_directories(recordFolder());
            writeBytes(recordFolder() / "WorkingFiles.record", std::string(100, '\xff'));
        },
    };
    for (const auto& spoil : spoilers) {
        clean();
        spoil();
        writeBytes("Path.Txt", "the user's listing\r\n");
        working::OwnFiles own;
        own.load();
        own.beginRun();
        EXPECT_FALSE(own.isOwn("Path.Txt"));
        own.making("Learn.Txt", Kind::kTutorial);
        writeBytes("Learn.Txt", tutorialIn(cp936).substr(0, 40));
        EXPECT_TRUE(own.isOwn("Learn.Txt"));
        own.made("Learn.Txt");
        EXPECT_TRUE(own.isOwn("Learn.Txt"));
        EXPECT_FALSE(own.isOwn("Path.Txt"));
    }
}

// The farewell deletes a code file only when nothing is lost by it: an empty one of the
// program's, or a working copy whose location still holds the same code.
TEST_F(OwnFiles, ACodeFileGoesOnlyWhenNothingIsLost) {
    struct Case {
        const char* label;
        std::string here;
        std::string source;  // the location's code; "" for none there
        Recorded recorded;
        Kind kind;
        bool disposable;
    };
    const Case cases[] = {
        {"empty, unrecorded", "", "", kNone, Kind::kCodeFile, true},
        {"made empty", "", "", kMade, Kind::kCodeFile, true},
        {"written by the user", "Root\r\n", "", kMade, Kind::kCodeFile, false},
        {"a working copy of a location that holds it", "Root\r\n", "Root\r\n", kMade,
         Kind::kWorkingCopy, true},
        {"a working copy of a location that was mended", "Root\r\n", "Root\r\n\tA\r\n", kMade,
         Kind::kWorkingCopy, false},
        {"a working copy of a location that is gone", "Root\r\n", "", kMade, Kind::kWorkingCopy,
         false},
        {"a working copy cut short", "Ro", "Root\r\n", kBeingMade, Kind::kWorkingCopy, false},
        {"the location's code, unrecorded", "Root\r\n", "Root\r\n", kNone, Kind::kWorkingCopy,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        clean();
        fs::create_directory("in");
        if (!c.source.empty()) writeBytes("in/Codes.Txt", c.source);
        writeBytes("Codes.Txt", c.here);
        const std::string location = hostShownPath("in\\Codes.Txt");
        if (c.recorded == kMade) leaveInRecord({madeEntryHere(c.kind, "Codes.Txt", location)});
        if (c.recorded == kBeingMade) leaveInRecord({entryHere(c.kind, "Codes.Txt", location)});
        EXPECT_EQ(working::OwnFiles().isDisposableCodeFile("Codes.Txt"), c.disposable);
    }
}

}  // namespace
}  // namespace tolvandrick::testing
