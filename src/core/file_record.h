#pragma once
// The record of the files the program and its interpreter make in a folder, kept beside the
// stored code file in the data directory: what tells a file the program left (a kill, a power
// loss, a closed window) from a file of the user's of the same name. An entry names the folder
// by its identity as well as by its path (a renamed or moved folder, another drive letter, is
// still found), and the file by its exact name. While the file is being made the entry is open:
// whatever that name then holds is a part of what was being written. Once written it is made:
// the file's identity, size and digest tell whether it is still what the program left there.
//
// The record is text, one entry a line, each line with a check of its own: a line that was cut
// or changed is dropped, and with it only the knowledge that its file was the program's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::record {

// What the host knows a file or folder by, however it is reached: device and inode, or the
// volume's serial number and the file index. Zero where the host told nothing.
struct Identity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool known() const { return volume != 0 || index != 0; }
    bool operator==(const Identity& other) const {
        return volume == other.volume && index == other.index;
    }
    bool operator!=(const Identity& other) const { return !(*this == other); }
};

// A process, by its number and the time it started, so that a number used again by a later
// process is not taken for it. Zero where the host told nothing.
struct Process {
    std::uint64_t id = 0;
    std::uint64_t started = 0;
    bool operator==(const Process& other) const {
        return id == other.id && started == other.started;
    }
};

// What made the file, which says what it may hold while it is open.
enum class Kind : char {
    kRunnersBatch = 'R',  // Open.bat, written anew for every command of a run
    kFixit = 'F',         // Fixit.bat
    kTutorial = 'T',      // Learn.Txt
    kCodeFile = 'C',      // Codes.Txt, made empty for the user to write in
    kListing = 'L',       // Path.Txt, made by dir or copied in from the data directory
    kWorkingCopy = 'W',   // a code file copied in for a build
    kTemporary = 'X',     // the interpreter's named temporary file of a copy
};

struct Entry {
    Kind kind = Kind::kListing;
    bool open = true;  // being made; else made, with the facts below
    Process owner;     // the run that holds the entry
    Identity folderIdentity;
    std::string folderPath;  // the host's spelling of the folder's path, as last seen
    std::string name;        // the file's name in the folder, as the disk spells it (CP936)
    // Once made:
    Identity fileIdentity;
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    // A working copy: the location it was copied from (CP936); a tutorial: the charset it was
    // written in; else empty.
    std::string detail;
};

// A 64-bit digest of a file's bytes (FNV-1a), fed in pieces.
class Digest {
  public:
    void add(std::string_view bytes);
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};
std::uint64_t digestOf(std::string_view bytes);

// The entries a record's text holds; lines that are not whole entries are left out.
std::vector<Entry> parse(std::string_view text);
// The text of a record that holds these entries.
std::string text(const std::vector<Entry>& entries);

// The entry's folder is the one of this identity and path: by the identity where both are
// known (a folder under another drive letter, whose volume's number Wine makes of the letter, by
// its file index and its path below the letter), else by the path.
bool inFolder(const Entry& entry, const Identity& folderIdentity, std::string_view folderPath);

// A record stays small: beyond this many entries the oldest of other folders go first.
inline constexpr std::size_t kMostEntries = 256;

}  // namespace tolvandrick::record
