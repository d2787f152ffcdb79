#include "core/texts.h"
#include "core/working_files.h"
#include "outline/location.h"
#include "outline/messages.h"
#include "outline/outside_text.h"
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
    // nothing is stored there. A working copy an earlier build left (it holds the bytes it was
    // copied from) and a working file's leftover are the program's, copied over and deleted.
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
        const bool leftover = hostIsPlainFile(X0) && (isLeftover(X0) || hostSameBytes(source, X0));
        takenAsItIs = typed ? hostSameFile(source, X0) : !storedCodeFile;
        if (!takenAsItIs && !leftover) return leaveAsItIs(X0.view());
    }

    // A file of the user's taken as it is, from the data directory there is nothing to copy.
    if (whole && (typed || !takenAsItIs)) {
        if (!takenAsItIs) hostRemoveOnInterruption(X0);
        RUN(Str(copy));
    }
    SIFOK(X0, kListAfresh);
    if (!OKTMP) {
        if (!takenAsItIs) hostKeepOnInterruption(X0);
        DOUTING(messages::notFound(X0));
    }
    keepWorkingCopy_ = takenAsItIs;
    buildTree();
    keepWorkingCopy_ = false;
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
    hostRemoveOnInterruption("Fixit.bat");
    F.openForWriting("Fixit.bat");
    ownFiles_.wrote("Fixit.bat");
    for (std::string_view line : working::fixitLines()) F.writeLine(line);
    F.close();
    EXE("fixit.bat");
    RUN("del fixit.bat");
    ownFiles_.disown("Fixit.bat");
    hostKeepOnInterruption("Fixit.bat");
    ownFiles_.wrote("Path.Txt");
    hostRemoveOnInterruption("Path.Txt");
    RUN(kCopyDataListing);
    // No data directory, no listing: nothing to look through.
    if (!hostIsPlainFile("Path.Txt")) {
        ownFiles_.disown("Path.Txt");
        hostKeepOnInterruption("Path.Txt");
        return false;
    }
    SIFOK("Codes.Txt", kListingInPlace);
    return OKTMP;
}

}  // namespace tolvandrick
