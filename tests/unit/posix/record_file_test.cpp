// The record of the program's own files is its own lock (flock): a copy that waits for it while
// the copy holding it replaces the record, removes it or removes its folders too, changes the
// record its name leads to once the lock is had, never the file it was waiting on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/file_record.h"
#include "platform/file_record.h"
#include "support/program_fixture.h"
#include "support/record_entries.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;

// How many open files of this process the path leads to.
int openCount(const fs::path& path) {
    int count = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(fd.path(), error) == path) ++count;
    }
    return count;
}

std::vector<std::string> namesIn(std::string_view text) {
    std::vector<std::string> names;
    for (const record::Entry& e : record::parse(text)) names.push_back(e.name);
    return names;
}

class RecordFile : public InTemporaryFolder {
  protected:
    fs::path dataDirectory() const {
        return home_.folder.path() / "Application Data" / "Vantoq" / "Tolvandrick";
    }
    HomeOfItsOwn home_;
};

TEST_F(RecordFile, AChangeThatWaitedForTheLockChangesTheRecordItsNameLeadsTo) {
    const fs::path record = dataDirectory() / "WorkingFiles.record";
    struct Case {
        const char* label;
        std::function<void()> meanwhile;
        std::vector<std::string> names;
        std::size_t foldersMade;
    };
    const Case cases[] = {
        {"replaced",
         [&] {
             writeBytes(dataDirectory() / "WorkingFiles.record.new",
                        record::withFoldersMade(
                            record::text({entryHere(record::Kind::kListing, "Other.Txt")}), 2));
             fs::rename(dataDirectory() / "WorkingFiles.record.new", record);
         },
         {"Other.Txt", "Mine.Txt"},
         2},
        {"removed", [&] { fs::remove(record); }, {"Mine.Txt"}, 0},
        {"removed with its folders",
         [&] {
             fs::remove(record);
             fs::remove(dataDirectory());
             fs::remove(dataDirectory().parent_path());
             fs::remove(dataDirectory().parent_path().parent_path());
         },
         {"Mine.Txt"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(home_.folder.path() / "Application Data");
        leaveInRecord({entryHere(record::Kind::kListing, "First.Txt")});
        ASSERT_EQ(record::foldersMade(hostReadRecord().value_or("")), 3u);
        // Another copy holds the lock.
        const int held = open(record.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        bool changed = false;
        std::thread waiting([&] {
            changed = hostUpdateRecord([](std::string_view current) {
                std::vector<record::Entry> entries = record::parse(current);
                entries.push_back(entryHere(record::Kind::kListing, "Mine.Txt"));
                return record::text(entries);
            });
        });
        // Once the waiting change has the record open, the copy holding it changes it and ends.
        for (int i = 0; i < 10000 && openCount(record) < 2; ++i) usleep(100);
        EXPECT_EQ(openCount(record), 2);
        c.meanwhile();
        close(held);
        waiting.join();
        EXPECT_TRUE(changed);
        const std::string text = hostReadRecord().value_or("");
        EXPECT_EQ(namesIn(text), c.names);
        EXPECT_EQ(record::foldersMade(text), c.foldersMade);
        EXPECT_FALSE(fs::exists(dataDirectory() / "WorkingFiles.lock"));
    }
}

}  // namespace
}  // namespace tolvandrick::testing
