#include <optional>
#include <string>

#include "core/texts.h"
#include "core/thousands.h"
#include "core/working_files.h"
#include "outline/location.h"
#include "outline/messages.h"
#include "outline/outside_text.h"
#include "platform/file_record.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "program/program.h"

namespace tolvandrick {
namespace {

constexpr std::string_view kCopyDataListing =
    "copy \"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Path.Txt\"";
constexpr std::string_view kDataCodeFile =
    "\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Codes.Txt\"";

// The stored code file, as the program's own questions name it.
std::string storedCodeFileName() {
    return hostProfileName(std::string(working::kDataDirectoryBelowProfile) + "\\Codes.Txt");
}

// The disk of the working folder cannot take the whole file: what is free there now, the copy
// that failed gone, is less than the file.
bool lacksRoomFor(const std::string& source) {
    const std::optional<std::uint64_t> size = hostFileSize(source);
    const std::optional<std::uint64_t> free = hostFreeSpace();
    return size && free && *free < *size;
}

}  // namespace

void Program::buildRun() {
    do {
        console_.clearScreen();
        console_.writeLine(text::kLocationQuestion);
        console_.writeLine(text::kLocationChoices);
        console_.placeCursor(13, 1);
        CH = console_.readKey();
    } while (CH != '0' && CH != '1' && CH != '2');
    if (CH == '0') return;
    const bool typed = CH == '2';

    // The working files the run writes, before anything else: a user's file of such a name stays.
    if (!typed && !mayWrite("Fixit.bat")) return leaveAsItIs("Fixit.bat");
    if (!mayWrite("Path.Txt")) return leaveAsItIs("Path.Txt");

    bool storedCodeFile = false;  // the data directory holds a code file
    if (!typed) {
        storedCodeFile = listDataDirectory();
        X = kDataCodeFile;
    } else {
        console_.clearScreen();
        console_.writeLine(text::kLocationPrompt);
        X = console_.readLine();
        if (!heldWhole(X, text::kUnheldInPath)) return;
        if (hostUsesPosixPaths()) X = location::fromPosixShell(X, hostHomeFolder());
    }

    console_.clearScreen();
    T = 0;
    console_.writeLine(text::kRunning);
    if (outside::needsQuotes(X)) T = 1;
    X = location::spaceRule(X);
    X0 = location::bareName(X, hostUsesPosixPaths());

    // Only a file is copied: a folder, a device, a pipe or a socket would copy nothing, fill the
    // disk or never end, and a location that is not there is not found either.
    //
    // The build deletes its working copy at the end, so it must be one the copy brought in.
    // A file already in the working directory under that name is the user's and is neither
    // written over nor deleted: the build takes it only when it is the very file the location
    // names (a bare name, a path into the working directory), or, from the data directory, when
    // nothing is stored there. A working copy an earlier build made (whole, or cut short by a
    // kill) and a working file of the program's are its own, copied over and deleted.
    //
    // A location too long for the copy command is not copied at all: the cut command would name
    // another place (a folder of the user's, say, whose files would land on the working
    // directory's), and what lies here under the bare name stays the user's.
    const std::string copy = typed ? location::copyText(X, T == 1) : "copy " + X.str();
    const bool whole = copy.size() <= Str::capacity();
    const std::string source = typed ? outside::unquoted(X) : storedCodeFileName();
    bool takenAsItIs = false;
    if (typed && !hostIsFile(source)) DOUTING(messages::notFound(X0));
    if (hostEntryExists(X0)) {
        takenAsItIs = typed ? hostSameFile(source, X0) : !storedCodeFile;
        if (!takenAsItIs && !isOwn(X0)) return leaveAsItIs(X0.view());
    }

    // A file of the user's taken as it is, from the data directory there is nothing to copy.
    const bool copies = whole && (typed || !takenAsItIs);
    if (copies && !takenAsItIs) {
        // The copy keeps the name of a file of the program's there in another letter case, and
        // else brings the location's own spelling.
        const std::optional<FileFacts> there = hostPlainFileFacts(X0);
        workingCopyName_ = there ? there->exactName : hostNameOnDisk(source);
        own_.making(workingCopyName_, record::Kind::kWorkingCopy, hostShownPath(source));
        hostRemoveOnInterruption(workingCopyName_);
    }
    if (copies) RUN(Str(copy));
    SIFOK(X0, kListAfresh);
    // Nothing was copied: whatever lies there under the name is no copy of the location.
    if (!copies && !takenAsItIs) OKTMP = false;
    if (!OKTMP) {
        if (!takenAsItIs) {
            // What a copy cut short left where the listing did not show it (no room for the
            // listing either) goes too.
            if (copies && hostEntryExists(workingCopyName_) && isOwn(workingCopyName_)) {
                deleteWorkingCopy();
            }
            hostKeepOnInterruption(workingCopyName_);
            own_.gone(workingCopyName_);
        }
        if (copies && !takenAsItIs && lacksRoomFor(source)) return copyFailed(source);
        DOUTING(messages::notFound(X0));
    }
    // The copy says nothing of how it went: a copy cut short (a killed interpreter, a full disk)
    // holds only a part of the code. It is read back as storing reads back the stored file.
    if (!takenAsItIs) {
        if (const std::optional<FileFacts> made = hostPlainFileFacts(X0)) {
            workingCopyName_ = made->exactName;
        }
        if (!hostSameBytes(source, workingCopyName_)) {
            deleteWorkingCopy();
            return copyFailed(source);
        }
        own_.made(workingCopyName_);
    } else {
        workingCopyName_ = X0.str();
    }
    keepWorkingCopy_ = takenAsItIs;
    buildTree();
    keepWorkingCopy_ = false;
}

// Said on one row, with what to do: the disk of the working folder had no room for the copy,
// or the copy is not the file it was copied from.
void Program::copyFailed(const std::string& source) {
    console_.clearScreen();
    std::string row;
    if (lacksRoomFor(source)) {
        row = std::string(text::kDiskFullStart) + hostShownPath(X0.view());
        row += text::kDiskFullMiddle;
        row += thousandsGrouped(hostFileSize(source).value_or(0));
        row += text::kDiskFullEnd;
    } else {
        row = std::string(text::kCopyDiffersStart) + hostShownPath(X0.view());
        row += text::kCopyDiffersMiddle;
        row += hostShownPath(source);
        row += text::kCopyDiffersEnd;
    }
    console_.writeLine(row);
    console_.readKey();
}

bool Program::heldWhole(const Str& typed, std::string_view row) {
    if (!Console::holdsUnheld(typed.view())) return true;
    console_.clearScreen();
    console_.writeLine(row);
    console_.readKey();
    return false;
}

// Fixit.bat lists the data directory into its own path.txt, which is copied here and searched
// for the code file.
bool Program::listDataDirectory() {
    console_.clearScreen();
    console_.writeLine(text::kRunning);
    // A data directory that runs made only to hold the record stores nothing: listing it would
    // leave the listing there, and the folders with it, after the run, where without the record
    // there would be no data directory to list.
    if (working::OwnFiles::dataDirectoryMadeForRecord() && !hostEntryExists(storedCodeFileName())) {
        return false;
    }
    own_.making("Fixit.bat", record::Kind::kFixit);
    hostRemoveOnInterruption("Fixit.bat");
    F.openForWriting("Fixit.bat");
    for (std::string_view line : working::fixitLines()) F.writeLine(line);
    F.close();
    EXE("fixit.bat");
    RUN("del fixit.bat");
    hostKeepOnInterruption("Fixit.bat");
    own_.gone("Fixit.bat");
    // The copy brings the listing under the name its file has in the data directory.
    const std::string listing = hostNameOnDisk(
        hostProfileName(std::string(working::kDataDirectoryBelowProfile) + "\\Path.Txt"));
    own_.making(listing, record::Kind::kListing);
    hostRemoveOnInterruption(listing);
    RUN(kCopyDataListing);
    // No data directory, no listing: nothing to look through.
    if (!hostIsPlainFile("Path.Txt")) {
        hostKeepOnInterruption(listing);
        own_.gone(listing);
        return false;
    }
    SIFOK("Codes.Txt", kListingInPlace);
    return OKTMP;
}

}  // namespace tolvandrick
