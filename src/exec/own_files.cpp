/*
 * Keeps the working folder's entries in memory in here_ and uses them, with the files' own bytes,
 * to decide which files may be written over or deleted. load() fills here_ from the stored record;
 * making() adds an entry and made() completes it, while gone() and disown() drop it, and each
 * change goes back through save(). A question runs from isOwn() through entryFor() and matches(),
 * and falls back to ownByContent(). folder_, me_ and here_ mean nothing before load(), so the
 * methods that need them call it first when loaded_ is false.
 */
#include "exec/own_files.h"

#include <algorithm>

#include "core/ascii.h"
#include "core/texts.h"
#include "core/working_files.h"
#include "platform/charset.h"
#include "platform/files.h"

namespace tolvandrick::working {
namespace {

using record::Entry;
using record::Kind;

// More than the longest batch file the program writes.
constexpr std::size_t kBatchFileLimit = 1024;

std::string asItStands(std::string_view cp936) {
    return std::string(cp936);
}

// A line that cannot be converted stays in its CP936 bytes, so the tutorial keeps its full number
// of lines.
std::string inUtf8(std::string_view cp936) {
    return cp936ToUtf8(cp936).value_or(std::string(cp936));
}

// The tutorial as it is written in either charset the program writes it in: CP936 (Windows, a
// GB locale) and UTF-8.
std::string tutorialIn(std::string (*charset)(std::string_view)) {
    std::string tutorial;
    for (const std::string& line : tutorialLines(charset)) tutorial += line + "\r\n";
    return tutorial;
}

const std::string& tutorialCp936() {
    // Built at the first call and kept, so the reference handed out stays valid and later
    // comparisons do not build the text again.
    static const std::string tutorial = tutorialIn(asItStands);
    return tutorial;
}

const std::string& tutorialUtf8() {
    static const std::string tutorial = tutorialIn(inUtf8);
    return tutorial;
}

bool isWorkingName(std::string_view lower) {
    return lower == "open.bat" || lower == "fixit.bat" || lower == "learn.txt" ||
           lower == "path.txt" || lower == "codes.txt";
}

// What content alone proves: a working file that holds nothing, or exactly what the program
// writes there, which the program would write again as it stands.
bool ownByContent(const FileFacts& file) {
    const std::string lower = ascii::lowercased(file.exactName);
    if (!isWorkingName(lower)) return false;
    if (file.size == 0) return true;
    if (lower == "fixit.bat") {
        const std::optional<std::string> bytes =
            hostPlainFileBytes(file.exactName, kBatchFileLimit);
        return bytes && isWholeFixitBatch(*bytes);
    }
    if (lower == "learn.txt") {
        // The limit is the longer of the two forms, so that a file in either charset can be read
        // whole before it is compared.
        const std::size_t longest = std::max(tutorialCp936().size(), tutorialUtf8().size());
        const std::optional<std::string> bytes = hostPlainFileBytes(file.exactName, longest);
        return bytes && (*bytes == tutorialCp936() || *bytes == tutorialUtf8());
    }
    // Open.bat, Path.txt and Codes.txt are proved by content only when empty; with bytes in them
    // they need an entry.
    return false;
}

bool sameName(const Entry& entry, std::string_view name) {
    return ascii::equalIgnoringCase(entry.name, name);
}

}  // namespace

OwnFiles::~OwnFiles() {
    finish();
}

void OwnFiles::load() const {
    // Set before the record is read, so a record that is missing counts as read too and is not
    // looked for again at every question.
    loaded_ = true;
    folder_ = hostWorkingFolderFacts();
    me_ = hostThisProcess();
    here_.clear();
    const std::optional<std::string> text = hostReadRecord();
    if (!text) return;
    for (Entry& entry : record::parse(*text)) {
        // Temporary entries are not taken on: save() leaves them in the record, and beginRun()
        // settles those whose process has ended.
        if (entry.kind == Kind::kTemporary) continue;
        if (!record::inFolder(entry, folder_.identity, folder_.path)) continue;
        // A renamed or moved folder, or another drive letter, keeps its entries; its files lie
        // on its volume, whatever number the volume has now.
        if (entry.fileIdentity.known() &&
            entry.folderIdentity.volume == entry.fileIdentity.volume) {
            // Say folder and file were both recorded on volume 5 and the folder is now on 9: the
            // file's volume becomes 9, and matches() can still find the identities equal. A file
            // recorded on volume 7 keeps its 7. This has to come before the folder's identity is
            // replaced below, since the test reads the old one.
            entry.fileIdentity.volume = folder_.identity.volume;
        }
        entry.folderIdentity = folder_.identity;
        entry.folderPath = folder_.path;
        entry.owner = me_;
        here_.push_back(std::move(entry));
    }
    // Entries whose file is gone say nothing any more.
    for (std::size_t i = here_.size(); i-- > 0;) {
        const std::vector<std::string> there = hostSpellingsOf(here_[i].name);
        // The spelling must be exactly the entry's; a file whose name differs only in letter case
        // does not keep the entry alive.
        if (std::find(there.begin(), there.end(), here_[i].name) == there.end()) {
            // The loop runs from the back, so an erase moves only entries that were already looked
            // at and no index is skipped.
            here_.erase(here_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void OwnFiles::beginRun() {
    if (!loaded_) load();
    // An entry for Open.bat left by an earlier run goes first, in whatever letter case, so that
    // the name has a single entry.
    here_.erase(std::remove_if(here_.begin(), here_.end(),
                               [](const Entry& e) { return sameName(e, "Open.bat"); }),
                here_.end());
    Entry runner;
    runner.kind = Kind::kRunnersBatch;
    runner.owner = me_;
    runner.folderIdentity = folder_.identity;
    runner.folderPath = folder_.path;
    runner.name = "Open.bat";
    here_.push_back(runner);
    // With recording off, the entry in here_ still answers questions during the run; only the
    // stored record is left alone.
    if (!recording_) return;
    hostUpdateRecord([this](std::string_view current) {
        std::vector<Entry> entries = record::parse(current);
        std::vector<Entry> kept;
        for (Entry& entry : entries) {
            // Entries of this folder are dropped here because here_, appended below, already holds
            // those that still count. Entries of other folders pass through, so their runs lose
            // nothing.
            const bool here = record::inFolder(entry, folder_.identity, folder_.path);
            if (here && entry.kind != Kind::kTemporary) continue;  // this run's now
            // Entries whose process still runs are kept without a look at the disk: their file may
            // be about to be made.
            if (!hostProcessRuns(entry.owner)) {
                // The interpreter's temporary file of a copy that did not end is no one's.
                if (entry.kind == Kind::kTemporary) {
                    hostRemovePlainFileIn(entry.folderPath, entry.name);
                    continue;
                }
                if (!hostEntryIn(entry.folderPath, entry.name)) continue;
            }
            kept.push_back(std::move(entry));
        }
        // Entries are added at the end, so the front ones, longest in the list, go first. Were the
        // limit 10, with 9 kept and 3 in here_, two would be dropped. This run's entries are never
        // cut, even if they alone pass the limit.
        while (kept.size() + here_.size() > record::kMostEntries && !kept.empty()) {
            kept.erase(kept.begin());
        }
        kept.insert(kept.end(), here_.begin(), here_.end());
        return record::text(kept);
    });
}

// The result may be an entry that no longer fits the file, so callers that need proof ask
// matches() as well. It points into here_ and is good only until here_ changes; null means no
// entry of that name.
const Entry* OwnFiles::entryFor(const FileFacts& file) const {
    const Entry* found = nullptr;
    for (const Entry& entry : here_) {
        if (!sameName(entry, file.exactName)) continue;
        // Spelled otherwise: the same file only when the entry's own spelling leads to it
        // (Windows ignores letter case; a case-sensitive disk may hold a file of the user's
        // under another).
        if (entry.name != file.exactName) {
            const std::optional<FileFacts> own = hostPlainFileFacts(entry.name);
            // Without a known identity the two spellings cannot be shown to be one file, so the
            // entry is passed over.
            if (!own || !own->identity.known() || own->identity != file.identity) continue;
        }
        if (matches(entry, file)) return &entry;
        if (found == nullptr) found = &entry;
    }
    return found;
}

bool OwnFiles::matches(const Entry& entry, const FileFacts& file) const {
    if (!entry.open) {
        // Identities are compared only when both are known; otherwise size and digest decide
        // alone.
        if (entry.fileIdentity.known() && file.identity.known() &&
            entry.fileIdentity != file.identity) {
            return false;
        }
        // Size comes first, so a file of another length is turned down without working out a
        // digest.
        if (entry.size != file.size) return false;
        const std::optional<std::uint64_t> digest = hostFileDigest(file.exactName);
        // A file whose digest cannot be had counts as changed, which leaves it to the user.
        return digest && *digest == entry.digest;
    }
    // Being made: a leading part of what was being written, or whatever the command made.
    switch (entry.kind) {
        case Kind::kRunnersBatch: {
            const std::optional<std::string> bytes =
                hostPlainFileBytes(file.exactName, kBatchFileLimit);
            return bytes && isRunnerBatch(*bytes);
        }
        case Kind::kFixit: {
            const std::optional<std::string> bytes =
                hostPlainFileBytes(file.exactName, kBatchFileLimit);
            return bytes && isFixitBatch(*bytes);
        }
        case Kind::kTutorial: {
            const std::size_t longest = std::max(tutorialCp936().size(), tutorialUtf8().size());
            const std::optional<std::string> bytes = hostPlainFileBytes(file.exactName, longest);
            // A write broken off partway leaves the beginning of one of the two forms, and either
            // is accepted.
            return bytes && (isLeadingPart(*bytes, tutorialCp936()) ||
                             isLeadingPart(*bytes, tutorialUtf8()));
        }
        case Kind::kCodeFile:
            // While its entry is open, a code file is the program's only as long as it is empty;
            // any byte in it is taken for the user's.
            return file.size == 0;
        case Kind::kListing:
        case Kind::kWorkingCopy:
        case Kind::kTemporary:
            // For these kinds no bytes are compared: an open entry of the name is enough until
            // made() closes it.
            return true;
    }
    return false;
}

bool OwnFiles::isOwn(std::string_view name) const {
    if (!loaded_) load();
    const std::optional<FileFacts> file = hostPlainFileFacts(name);
    if (!file) return false;
    const Entry* entry = entryFor(*file);
    if (entry != nullptr && matches(*entry, *file)) return true;
    // An entry that does not fit is not yet a refusal. A Learn.txt replaced by an identical copy
    // has a new identity and fails matches(), yet its bytes still prove it here.
    return ownByContent(*file);
}

bool OwnFiles::mayWrite(std::string_view name) const {
    // Existence is asked first because isOwn() says no to a missing file, which may of course be
    // written.
    return !hostEntryExists(name) || isOwn(name);
}

bool OwnFiles::changedSinceMade(std::string_view name) const {
    const std::string lower = ascii::lowercased(name);
    // Only making() fills madeHere_, so a file taken on from an earlier run does not count as
    // changed in this one.
    return std::find(madeHere_.begin(), madeHere_.end(), lower) != madeHere_.end() &&
           hostEntryExists(name) && !isOwn(name);
}

bool OwnFiles::isDisposableCodeFile(std::string_view name) const {
    const std::optional<FileFacts> file = hostPlainFileFacts(name);
    if (!file || !isOwn(name)) return false;
    if (file->size == 0) return true;
    const Entry* entry = entryFor(*file);
    // isOwn() may have said yes by content alone, so the entry is looked up again for its kind and
    // location. An open entry may stand for half a copy and is refused. If the stored file is gone
    // or differs, this copy may be the only one of its text, so it stays.
    return entry != nullptr && entry->kind == Kind::kWorkingCopy && !entry->open &&
           !entry->detail.empty() && hostIsFile(entry->detail) &&
           hostSameBytes(entry->detail, file->exactName);
}

void OwnFiles::making(std::string_view name, Kind kind, std::string_view detail) {
    if (!loaded_) load();
    here_.erase(std::remove_if(here_.begin(), here_.end(),
                               [&](const Entry& e) { return sameName(e, name); }),
                here_.end());
    Entry entry;
    entry.kind = kind;
    entry.owner = me_;
    entry.folderIdentity = folder_.identity;
    entry.folderPath = folder_.path;
    entry.name = std::string(name);
    entry.detail = std::string(detail);
    here_.push_back(std::move(entry));
    const std::string lower = ascii::lowercased(name);
    if (std::find(madeHere_.begin(), madeHere_.end(), lower) == madeHere_.end()) {
        madeHere_.push_back(lower);
    }
    // Saved before the caller makes the file. If the run is killed halfway through Learn.txt, the
    // next load() takes on this open entry, and matches() recognises the part that was written.
    save();
}

void OwnFiles::made(std::string_view name) {
    if (!loaded_) load();
    auto it =
        std::find_if(here_.begin(), here_.end(), [&](const Entry& e) { return sameName(e, name); });
    // Without an entry from making() or the record there is nothing to complete, and the file is
    // not claimed.
    if (it == here_.end()) return;
    const std::optional<FileFacts> file = hostPlainFileFacts(name);
    const std::optional<std::uint64_t> digest =
        file ? hostFileDigest(file->exactName) : std::nullopt;
    // A file that is missing or cannot be read back loses its entry, since nothing could later
    // tell it from a user's file.
    if (!file || !digest) {
        here_.erase(it);
    } else {
        it->open = false;
        // The disk's spelling replaces the one asked for: if Codes.Txt was asked for and the
        // folder holds CODES.TXT, the exact comparison in load() and finish() would otherwise drop
        // the entry.
        it->name = file->exactName;
        it->fileIdentity = file->identity;
        it->size = file->size;
        it->digest = *digest;
    }
    save();
}

void OwnFiles::gone(std::string_view name) {
    if (!loaded_) load();
    const std::vector<std::string> there = hostSpellingsOf(name);
    const auto before = here_.size();
    here_.erase(std::remove_if(here_.begin(), here_.end(),
                               [&](const Entry& e) {
                                   return sameName(e, name) && std::find(there.begin(), there.end(),
                                                                         e.name) == there.end();
                               }),
                here_.end());
    // The record is rewritten only when an entry really went.
    if (here_.size() != before) save();
}

void OwnFiles::disown(std::string_view name) {
    if (!loaded_) load();
    const auto before = here_.size();
    here_.erase(std::remove_if(here_.begin(), here_.end(),
                               [&](const Entry& e) { return sameName(e, name); }),
                here_.end());
    if (here_.size() != before) save();
}

void OwnFiles::dataDirectoryKept() {
    if (recording_) hostKeepRecordFolders();
}

void OwnFiles::save() {
    if (!recording_) return;
    // With no entry of this run's, the record is only cleared: nothing is made for it.
    const bool makePlace = !here_.empty();
    hostUpdateRecord(
        [this](std::string_view current) {
            std::vector<Entry> entries = record::parse(current);
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [this](const Entry& e) {
                                             // Temporary entries stay, because here_ holds none
                                             // taken from the record and removing them would lose
                                             // track of their files.
                                             return e.kind != Kind::kTemporary &&
                                                    record::inFolder(e, folder_.identity,
                                                                     folder_.path);
                                         }),
                          entries.end());
            while (entries.size() + here_.size() > record::kMostEntries && !entries.empty()) {
                entries.erase(entries.begin());
            }
            entries.insert(entries.end(), here_.begin(), here_.end());
            return record::text(entries);
        },
        makePlace);
}

// Always written at the end, also when nothing of this run's changed: a record that then holds
// no entry goes, with the folders made for it.
void OwnFiles::finish() {
    // A run that never loaded has no folder facts and an empty here_, so it must not write.
    if (!loaded_ || !recording_) return;
    for (std::size_t i = here_.size(); i-- > 0;) {
        const std::vector<std::string> there = hostSpellingsOf(here_[i].name);
        if (std::find(there.begin(), there.end(), here_[i].name) == there.end()) {
            here_.erase(here_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    save();
    loaded_ = false;
}

// Reads the record itself and touches no member, so it can be asked before load() puts this
// process down as owner. The runner's entry stands for a whole run, which is why that kind is the
// one looked for. Once beginRun() has recorded its entry, the answer can be this very process.
std::optional<record::Process> OwnFiles::runningHere() {
    const std::optional<std::string> text = hostReadRecord();
    if (!text) return std::nullopt;
    const FolderFacts folder = hostWorkingFolderFacts();
    for (const Entry& entry : record::parse(*text)) {
        if (entry.kind == Kind::kRunnersBatch &&
            record::inFolder(entry, folder.identity, folder.path) && hostProcessRuns(entry.owner)) {
            return entry.owner;
        }
    }
    return std::nullopt;
}

bool OwnFiles::dataDirectoryMadeForRecord() {
    const std::optional<std::string> text = hostReadRecord();
    return text && record::foldersMade(*text) >= 1;
}

// Named by its full path, which a long one may carry over into the rows below: the row must
// say all of what to do.
void leaveAsItIs(Console& console, const OwnFiles& own, std::string_view name) {
    console.clearScreen();
    const bool runs = own.changedSinceMade(name);
    std::string row(runs ? text::kRunsFileStart : text::kUsersFileStart);
    row += hostShownPath(name);
    row += runs ? text::kRunsFileEnd : text::kUsersFileEnd;
    console.writeLine(row);
    console.readKey();
}

}  // namespace tolvandrick::working
