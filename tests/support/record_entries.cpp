/*
 * Builds record entries from the facts the host gives for the working folder and its files, and
 * stores and reads them in the text form that record::parse and record::text translate.
 */
#include "support/record_entries.h"

#include <gtest/gtest.h>

#include "platform/file_record.h"

namespace tolvandrick::testing {

record::Entry entryHere(record::Kind kind, std::string_view name, std::string_view detail) {
    record::Entry entry;
    entry.kind = kind;
    entry.open = true;
    entry.owner = {0, 0};  // no process: the run is over
    const FolderFacts folder = hostWorkingFolderFacts();
    entry.folderIdentity = folder.identity;
    entry.folderPath = folder.path;
    entry.name = std::string(name);
    entry.detail = std::string(detail);
    return entry;
}

record::Entry madeEntryHere(record::Kind kind, std::string_view name, std::string_view detail) {
    record::Entry entry = entryHere(kind, name, detail);
    const std::optional<FileFacts> file = hostPlainFileFacts(name);
    const std::optional<std::uint64_t> digest = hostFileDigest(name);
    EXPECT_TRUE(file && digest) << "no file " << name << " to record";
    // Without the file the entry goes back still open and under the name as given; the failed
    // expectation above does not end the test.
    if (!file || !digest) return entry;
    entry.open = false;
    entry.name = file->exactName;
    entry.fileIdentity = file->identity;
    entry.size = file->size;
    entry.digest = *digest;
    return entry;
}

void leaveInRecord(const std::vector<record::Entry>& entries) {
    // The callback gets the present text and returns the whole new one, so parsing first keeps the
    // earlier entries, ahead of the added ones.
    const bool written = hostUpdateRecord([&](std::string_view current) {
        std::vector<record::Entry> all = record::parse(current);
        all.insert(all.end(), entries.begin(), entries.end());
        return record::text(all);
    });
    EXPECT_TRUE(written) << "the record could not be written";
}

std::vector<record::Entry> recordEntries() {
    return record::parse(hostReadRecord().value_or(""));
}

}  // namespace tolvandrick::testing
