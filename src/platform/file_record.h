#pragma once
// The record of the program's own files (core/file_record.h): where the host keeps it, and what
// the host tells of the files, folders and processes an entry names. Implemented in
// posix/record_file.cpp and win32/record_file.cpp.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_record.h"

namespace tolvandrick {

record::Process hostThisProcess();
// The process still runs (the same one: a number used again by another does not count).
bool hostProcessRuns(const record::Process& process);

// The working folder: its identity, and its path as the host spells it (for the record only).
struct FolderFacts {
    record::Identity identity;
    std::string path;
};
FolderFacts hostWorkingFolderFacts();

// A plain file (no link, no folder, no device) of the working folder under a name of the
// program's, found as the interpreter finds it: its name as the disk spells it (CP936), its
// identity and its size. Nothing for anything else.
struct FileFacts {
    std::string exactName;
    record::Identity identity;
    std::uint64_t size = 0;
};
std::optional<FileFacts> hostPlainFileFacts(std::string_view programName);
// Every name of the working folder that is this one when letter case is not looked at, each as
// the disk spells it (CP936): on a case-sensitive disk there may be several, on Windows there is
// one at most. Any kind of entry counts.
std::vector<std::string> hostSpellingsOf(std::string_view programName);
// The digest of a plain file's bytes (record::Digest), however large it is; nothing for anything
// else.
std::optional<std::uint64_t> hostFileDigest(std::string_view programName);
// The last name of a path as the disk spells it (CP936): what a copy of that file into another
// folder is called there. The name as given when nothing is there.
std::string hostNameOnDisk(std::string_view programName);

// A file of another folder, by the folder's path as the host spelled it and the file's name:
// whether anything is there, and the removal of a plain file there.
bool hostEntryIn(std::string_view folderPath, std::string_view name);
void hostRemovePlainFileIn(std::string_view folderPath, std::string_view name);

// The record's text as it stands ("" when there is none yet), given to change, and the text it
// gives written in its place: under a lock that every other copy of the program and of the
// interpreter takes too, into a new file that replaces the old one once it is on the disk, so
// that a power loss leaves the old record or the new one, whole. The data directory and its
// parent are made when missing (makePlace). False when nothing could be read or written (no
// profile folder, a folder that cannot be made or written, the lock not had within a moment):
// the record is as it was.
bool hostUpdateRecord(const std::function<std::string(std::string_view)>& change,
                      bool makePlace = true);
// The record's text, read under the lock without changing it; nothing when there is none.
std::optional<std::string> hostReadRecord();

}  // namespace tolvandrick
