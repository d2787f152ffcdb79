// The stand-in's copy of one file, with each system call it makes failing in turn: the target is
// the old file or the new one, whole, and nothing is left beside it.

#include "hostcmd/file_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_record.h"
#include "platform/file_record.h"
#include "support/temporary_folder.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;

enum class Call { kRead, kWrite, kFsync, kClose, kOpenUnnamed, kLinkat, kRename };

// What the test's calls do: fail the given call (its n-th time), and note the order of calls.
struct Script {
    Call failing = Call::kRead;
    int failAt = 0;  // 0: nothing fails
    int error = EIO;
    bool noUnnamedFiles = false;  // a file system without O_TMPFILE (vfat)
    std::vector<Call> made;
    // Indexed by the value of Call, so it needs one slot for each enumerator.
    int counts[7] = {};
    // The record's entries of named temporary files while the new file has a name of its own.
    std::vector<std::string> recordedAtRename;
};
Script gScript;

// Notes the call before deciding, so a failed call is in the order too. Only the n-th call of the
// chosen kind fails: with kRead and failAt 3, reads one and two reach the system, the third gets
// the scripted errno, and a fourth would go through again.
bool failsNow(Call call) {
    gScript.made.push_back(call);
    const int count = ++gScript.counts[static_cast<int>(call)];
    if (gScript.failAt == 0 || call != gScript.failing || count != gScript.failAt) return false;
    errno = gScript.error;
    return true;
}

ssize_t readCall(int fd, void* buffer, std::size_t size) {
    return failsNow(Call::kRead) ? -1 : ::read(fd, buffer, size);
}
ssize_t writeCall(int fd, const void* buffer, std::size_t size) {
    return failsNow(Call::kWrite) ? -1 : ::write(fd, buffer, size);
}
int fsyncCall(int fd) {
    return failsNow(Call::kFsync) ? -1 : ::fsync(fd);
}
int closeCall(int fd) {
    if (failsNow(Call::kClose)) {
        // The real close below may change errno, and the caller must see the scripted one.
        const int error = errno;
        ::close(fd);  // a failed close closes all the same
        errno = error;
        return -1;
    }
    return ::close(fd);
}
int openUnnamedCall(const char* folder, mode_t mode) {
    // Answers as such a file system does, on every call. It goes around failsNow, so the call is
    // noted but not counted.
    if (gScript.noUnnamedFiles) {
        gScript.made.push_back(Call::kOpenUnnamed);
        errno = EOPNOTSUPP;
        return -1;
    }
    if (failsNow(Call::kOpenUnnamed)) return -1;
    return open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}
int linkatCall(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return failsNow(Call::kLinkat) ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
}
std::vector<std::string> temporariesRecorded();

int renameCall(const char* from, const char* to) {
    // Read before the rename, while the temporary name still exists; afterwards its entry may
    // rightly be gone. It is taken even when the rename is about to fail.
    gScript.recordedAtRename = temporariesRecorded();
    return failsNow(Call::kRename) ? -1 : ::rename(from, to);
}

// With no record to read, empty text is parsed in its place.
std::vector<std::string> temporariesRecorded() {
    std::vector<std::string> names;
    for (const record::Entry& e : record::parse(hostReadRecord().value_or(""))) {
        if (e.kind == record::Kind::kTemporary) names.push_back(e.name);
    }
    return names;
}

// The order is that of the members of CopyCalls. fsyncCall and closeCall have the same signature,
// so the compiler would not notice them swapped.
const hostcmd::CopyCalls kCalls{readCall,        writeCall,  fsyncCall, closeCall,
                                openUnnamedCall, linkatCall, renameCall};

class FileCopy : public InTemporaryFolder {
  protected:
    void SetUp() override {
        InTemporaryFolder::SetUp();
        if (const char* home = std::getenv("HOME")) savedHome_ = home;
        setenv("HOME", home_.path().c_str(), 1);
        unsetenv("USERPROFILE");
        // The data directory is there: the program made it at its start.
        fs::create_directories(home_.path() / "Application Data" / "Vantoq" / "Tolvandrick");
        fs::create_directory("target");
        gScript = Script{};
    }
    void TearDown() override {
        setenv("HOME", savedHome_.c_str(), 1);
        InTemporaryFolder::TearDown();
    }

    // The source is written, opened and closed without the scripted calls, so the counts hold only
    // what copyWhole itself does: the first kClose is its own, not the one of this descriptor.
    hostcmd::CopyFailure copy(const std::string& bytes) {
        writeBytes("source", bytes);
        const int in = open("source", O_RDONLY | O_CLOEXEC);
        struct stat st;
        fstat(in, &st);
        // Access time first, then modification time, the order utimensat takes.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        const hostcmd::CopyFailure failed =
            hostcmd::copyWhole(in, "target/Codes.Txt", 0640, times, kCalls);
        close(in);
        return failed;
    }
    static std::vector<std::string> targetFolder() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("target")) {
            names.push_back(e.path().filename().string());
        }
        // A directory is read in no set order; sorting makes the comparison steady.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    TemporaryFolder home_{"home"};
    std::string savedHome_;
};

// Larger than one read: a read or a write can fail part of the way.
const std::string kNew(200000, 'n');

TEST_F(FileCopy, AFailureOfAnyCallLeavesTheOldFileAndNothingBesideIt) {
    struct Case {
        const char* label;
        Call failing;
        int failAt;
        bool noUnnamedFiles;
        bool targetThere;
    };
    std::vector<Case> cases;
    for (bool noUnnamed : {false, true}) {
        for (bool there : {true, false}) {
            cases.push_back({"the first read", Call::kRead, 1, noUnnamed, there});
            // Needs copyWhole to read at least three times, the read that finds the end included.
            // A buffer that took all 200000 bytes at once would end after two, and the failure
            // would never come.
            cases.push_back({"a later read", Call::kRead, 3, noUnnamed, there});
            cases.push_back({"the first write", Call::kWrite, 1, noUnnamed, there});
            cases.push_back({"a later write", Call::kWrite, 2, noUnnamed, there});
            cases.push_back({"fsync", Call::kFsync, 1, noUnnamed, there});
            cases.push_back({"close", Call::kClose, 1, noUnnamed, there});
            if (noUnnamed) {
                cases.push_back({"rename", Call::kRename, 1, noUnnamed, there});
            } else {
                // linkat cannot replace an existing name. Over an old file the case therefore lets
                // the first linkat through to the system and fails the second; with no file there
                // the first is the one to fail.
                cases.push_back({"the link", Call::kLinkat, there ? 2 : 1, noUnnamed, there});
                if (there) cases.push_back({"rename", Call::kRename, 1, noUnnamed, there});
            }
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.noUnnamedFiles ? ", no O_TMPFILE" : "") +
                     (c.targetThere ? ", over an old file" : ", no file there"));
        fs::remove_all("target");
        fs::create_directory("target");
        if (c.targetThere) writeBytes("target/Codes.Txt", "the old outline\r\n");
        gScript = Script{};
        gScript.failing = c.failing;
        gScript.failAt = c.failAt;
        gScript.noUnnamedFiles = c.noUnnamedFiles;
        const hostcmd::CopyFailure failed = copy(kNew);
        // Also proves that the scripted call was reached, since a copy that succeeds gives 0, and
        // that tidying up did not replace the first error with another.
        EXPECT_EQ(failed.error, EIO);
        if (c.targetThere) {
            EXPECT_EQ(readBytes("target/Codes.Txt"), "the old outline\r\n");
            EXPECT_EQ(targetFolder(), std::vector<std::string>{"Codes.Txt"});
        } else {
            EXPECT_TRUE(targetFolder().empty()) << ::testing::PrintToString(targetFolder());
        }
        // A failed copy must take back its entry as well as its file.
        EXPECT_TRUE(temporariesRecorded().empty());
    }
}

// Whole, on the disk before any name leads to it; a name of its own beside the target is in
// the record of the program's own files for as long as it is there.
TEST_F(FileCopy, AWholeCopyIsOnTheDiskBeforeItTakesTheName) {
    for (bool noUnnamed : {false, true}) {
        for (bool there : {true, false}) {
            SCOPED_TRACE(std::string(noUnnamed ? "no O_TMPFILE" : "O_TMPFILE") +
                         (there ? ", over an old file" : ", no file there"));
            fs::remove_all("target");
            fs::create_directory("target");
            if (there) writeBytes("target/Codes.Txt", "the old outline\r\n");
            gScript = Script{};
            gScript.noUnnamedFiles = noUnnamed;
            EXPECT_EQ(copy(kNew).error, 0);
            EXPECT_EQ(readBytes("target/Codes.Txt"), kNew);
            // The 0640 that copy() passes, even over an old file made with another mode.
            EXPECT_EQ(fs::status("target/Codes.Txt").permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            EXPECT_EQ(targetFolder(), std::vector<std::string>{"Codes.Txt"});
            const auto& made = gScript.made;
            // The first fsync must come before the first linkat and the first rename; a kind of
            // call that was not made is passed over.
            const auto synced = std::find(made.begin(), made.end(), Call::kFsync);
            ASSERT_NE(synced, made.end());
            for (Call naming : {Call::kLinkat, Call::kRename}) {
                const auto named = std::find(made.begin(), made.end(), naming);
                if (named != made.end()) {
                    EXPECT_LT(synced, named);
                }
            }
            // Only with O_TMPFILE and no old file can the copy take its final name directly. The
            // other three combinations go through a temporary name and a rename, so exactly one
            // entry is expected then.
            const bool namedBeside = noUnnamed || there;
            EXPECT_EQ(gScript.recordedAtRename.size(), namedBeside ? 1u : 0u);
            for (const std::string& name : gScript.recordedAtRename) {
                // Position 0 means the recorded name starts with the prefix, with no folder before
                // it.
                EXPECT_EQ(
                    name.find(noUnnamed ? ".tolvandrick-copy-" : "Codes.Txt.tolvandrick-copy-"), 0u)
                    << name;
            }
            EXPECT_TRUE(temporariesRecorded().empty());
        }
    }
}

}  // namespace
}  // namespace tolvandrick::testing
