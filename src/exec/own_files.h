#pragma once
// Which file of the working folder the program may write over or delete: one it made, as the
// record of its own files says (core/file_record.h) and the file still is, made in this run or
// left by an earlier one (ended by a kill, a power loss, a closed window, a full disk); or one
// whose content alone shows it is the program's (an empty file of a working name, the tutorial
// or Fixit.bat byte for byte). Anything else is the user's and stays as it is.
//
// The record is written before the program, or the interpreter at its command, makes a file,
// and again once the file is made or gone: a few times for a build, never for each folder. The
// runner's batch file, written anew for every command, is held for the whole run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_record.h"
#include "exec/console.h"
#include "platform/file_record.h"

namespace tolvandrick::working {

class OwnFiles {
  public:
    OwnFiles() = default;
    OwnFiles(const OwnFiles&) = delete;
    OwnFiles& operator=(const OwnFiles&) = delete;
    // The end of the run: entries of files that are gone are dropped; a record that then holds
    // no entry goes, and with it the folders made only to hold it, where they are empty.
    ~OwnFiles();

    // What the record holds of the working folder, read once the folder is claimed: no other
    // copy runs here, so whatever it holds of this folder was left by a run that is over, and
    // this run takes it on. Read at the first question otherwise.
    void load() const;
    // From now on the run holds the runner's batch file. The record drops what it no longer
    // needs: the entries of files that are gone, and the interpreter's temporary files that a
    // run which ended left (those files go too).
    void beginRun();

    // The program's own, by the record or by what the file alone holds.
    bool isOwn(std::string_view name) const;
    // Nothing is there under the name, or what is there is the program's own.
    bool mayWrite(std::string_view name) const;
    // This run made a file of that name, and what is there now is not what it made (the user
    // changed or replaced it).
    bool changedSinceMade(std::string_view name) const;
    // A Codes.Txt the farewell may delete: an empty one of the program's, or a working copy the
    // program made that still holds the bytes of its location, which is still there.
    bool isDisposableCodeFile(std::string_view name) const;

    // Before the program or a command makes the file: while it is being made, whatever the name
    // holds is a part of what is being written. detail: the location of a working copy.
    void making(std::string_view name, record::Kind kind, std::string_view detail = {});
    // Once written: its identity, size and digest, which tell whether it is still what the
    // program left there.
    void made(std::string_view name);
    // The file of that name is gone: its entry goes (one spelled otherwise that is still there
    // stays).
    void gone(std::string_view name);
    // The file stays, the user's from now on.
    void disown(std::string_view name);

    // Menu 4 removed the data directory, the record with it: nothing is written there again.
    void recordRemoved() { recording_ = false; }
    // md made sure of the data directory for a stored code file: its folders stay when the
    // record goes.
    void dataDirectoryKept();

    // The run of the program that holds the working folder now, as the record tells it.
    static std::optional<record::Process> runningHere();
    // The data directory is there only because runs of the program made it to hold the record:
    // nothing was ever stored there by the program (a store makes sure of it with md, and from
    // then on it is the user's store).
    static bool dataDirectoryMadeForRecord();

  private:
    // The entry of the file: one whose file it still is, else any of its name.
    const record::Entry* entryFor(const FileFacts& file) const;
    bool matches(const record::Entry& entry, const FileFacts& file) const;
    void save();
    void finish();

    // Read once, at the first need.
    mutable bool loaded_ = false;
    mutable FolderFacts folder_;
    mutable record::Process me_;
    // The entries of the working folder: taken on from the record, and this run's.
    mutable std::vector<record::Entry> here_;
    // The names this run made a file under (lower case).
    std::vector<std::string> madeHere_;
    bool recording_ = true;
};

// Says on one row that the file stays as it is, where it is and what to do; a key returns.
void leaveAsItIs(Console& console, const OwnFiles& own, std::string_view name);

}  // namespace tolvandrick::working
