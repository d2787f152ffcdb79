#include <string>

#include "core/texts.h"
#include "core/working_files.h"
#include "outline/location.h"
#include "outline/outside_text.h"
#include "platform/files.h"
#include "program/program.h"

namespace tolvandrick {
namespace {

constexpr std::string_view kMakeDataDirectory[] = {
    "md \"%userprofile%\\Application Data\\Vantoq\"",
    "md \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
};
constexpr std::string_view kStoreInDataDirectory =
    "copy Codes.Txt \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"";

// The name the copy gives the code file in a folder: its own.
std::string codeFileIn(std::string_view folder) {
    std::string name(folder);
    if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
    return name + "Codes.Txt";
}

}  // namespace

void Program::codeFileEditing() {
    // A code file that holds what the user wrote is the user's, in this run too: it is opened as
    // it is, and only the user's own "1" on the question empties it.
    bool create = !hostIsFile("Codes.Txt") || own_.isDisposableCodeFile("Codes.Txt");
    for (;;) {
        if (create) {
            own_.making("Codes.Txt", record::Kind::kCodeFile);
            F.openForWriting("Codes.Txt");
            F.close();
            own_.made("Codes.Txt");
        }
        RUN("start Codes.txt");
        do {
            console_.clearScreen();
            console_.writeLine(text::kCodeDoneQuestion);
            console_.writeLine(text::kCodeDoneChoices);
            CH = console_.readKey();
        } while (CH != '1' && CH != '2' && CH != '3');
        if (CH == '3') break;
        create = CH == '1';
    }

    do {
        console_.clearScreen();
        console_.writeLine(text::kSaveQuestion);
        console_.writeLine(text::kSaveChoices);
        console_.placeCursor(21, 1);
        CH = console_.readKey();
    } while (CH != '1' && CH != '2' && CH != '3');

    // Where the code file is to be kept; empty for the working directory (choice "1").
    std::string folder;
    if (CH == '2') {
        for (std::string_view command : kMakeDataDirectory) RUN(command);
        folder = hostProfileName(working::kDataDirectoryBelowProfile);
    } else if (CH == '3') {
        console_.clearScreen();
        console_.writeLine(text::kCustomWarning);
        console_.write(text::kCustomPrompt);
        X = console_.readLine();
        // Nothing is stored; the code file stays here, the user's, as for a folder not there.
        if (!heldWhole(X, text::kStoreUnheld)) return own_.disown("Codes.Txt");
        if (hostUsesPosixPaths()) X = location::fromPosixShell(X, hostHomeFolder());
        folder = outside::unquoted(X);
        X = "\"" + folder + "\"";
    }
    // Copied to a file, or to a folder that is not there, the code file would become a file of
    // that name, in the place of a user's file or of the folder meant.
    if (CH != '1' && (folder.empty() || !hostFolderExists(folder))) return refuseToStore(folder);
    // Kept in the working directory (choice "1", or the data directory or the folder typed is
    // the working directory), the code file stays where it is, the user's.
    bool stored = CH == '1';
    bool kept = false;
    if (CH != '1' && hostSameFile(folder, ".")) {
        console_.clearScreen();
        stored = true;
    }
    if (!stored) {
        // A cut command names another place than the one meant: it is not run.
        const std::string copy = CH == '2' ? std::string(kStoreInDataDirectory)
                                           : "copy Codes.Txt " + outside::quoted(folder);
        if (copy.size() <= Str::capacity()) RUN(Str(copy));
        kept = copy.size() > Str::capacity() || !storedCopyArrived(codeFileIn(folder));
    }
    // A code file kept for the user is the user's from now on: the farewell leaves it, and the
    // next "2" opens it as it is.
    if (stored || kept) own_.disown("Codes.Txt");

    // A store that failed says so alone, never under a done line.
    console_.clearScreen();
    console_.writeLine(kept ? text::kCodeFileKept : text::kDoneAnyKey);
    console_.readKey();
}

// The copy reports nothing back, and Codes.Txt is the user's only copy until another is known
// to hold it: the stored file, read back, must hold the same bytes and be a file of its own
// (not the working one by another name, through a link).
bool Program::storedCopyArrived(std::string_view storedName) {
    const bool arrived =
        !hostSameFile(storedName, "Codes.Txt") && hostSameBytes(storedName, "Codes.Txt");
    if (arrived) {
        RUN("del Codes.Txt");
        own_.gone("Codes.Txt");
    }
    return arrived;
}

// Nothing is copied; the code file stays here, the user's.
void Program::refuseToStore(std::string_view folder) {
    own_.disown("Codes.Txt");
    console_.clearScreen();
    std::string row;
    if (folder.empty()) {
        row = text::kStoreNoFolder;
    } else {
        row = std::string(text::kStoreFolderStart) + hostShownPath(folder);
        row += hostIsFile(folder) ? text::kStoreFolderIsFile : text::kStoreFolderMissing;
    }
    console_.writeLine(row);
    console_.readKey();
}

}  // namespace tolvandrick
