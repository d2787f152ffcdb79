#include <string>

#include "core/texts.h"
#include "outline/location.h"
#include "outline/outside_text.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {
namespace {

constexpr std::string_view kDataDirectory =
    "\"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"";
constexpr std::string_view kStoreCommands[] = {
    "md \"%userprofile%\\Application Data\\Vantoq\"",
    "md \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
    "copy Codes.Txt \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
};

}  // namespace

void Program::codeFileEditing() {
    // A code file this run did not write is the user's: it is opened as it is, and only the
    // user's own "1" on the question empties it.
    bool create = ownFiles_.holds("Codes.Txt") || !hostIsFile("Codes.Txt");
    for (;;) {
        if (create) {
            F.openForWriting("Codes.Txt");
            ownFiles_.wrote("Codes.Txt");
            F.close();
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

    // Storing lists the target into Path.Txt to see the copy there; a Path.Txt of the user's
    // stays, and the code file with it.
    if (CH != '1' && !mayWrite("Path.Txt")) {
        ownFiles_.disown("Codes.Txt");
        return leaveAsItIs("Path.Txt");
    }
    bool kept = false;
    if (CH == '2') {
        for (std::string_view command : kStoreCommands) RUN(command);
        kept = !storedCopyArrived(kDataDirectory);
    } else if (CH == '3') {
        console_.clearScreen();
        console_.writeLine(text::kCustomWarning);
        console_.write(text::kCustomPrompt);
        X = console_.readLine();
        if (hostUsesPosixPaths()) X = location::fromPosixShell(X, hostHomeFolder());
        std::string folder = outside::unquoted(X);
        X = "\"" + folder + "\"";
        std::string copy = "copy Codes.Txt " + outside::quoted(folder);
        RUN(Str(copy));
        // A cut command names another place than the one typed; an empty name or the working
        // directory itself would have the copy land on the code file.
        bool whole = copy.size() <= Str::capacity();
        bool elsewhere =
            !folder.empty() && !hostSameFile(folder, ".") && !hostSameFile(folder, "Codes.Txt");
        kept = !(whole && elsewhere && storedCopyArrived(outside::quoted(folder)));
    }
    // A code file kept for the user is the user's from now on: the farewell leaves it, and the
    // next "2" opens it as it is.
    if (kept) ownFiles_.disown("Codes.Txt");

    console_.clearScreen();
    console_.writeLine(text::kDoneAnyKey);
    if (kept) console_.writeLine(text::kCodeFileKept);
    console_.readKey();
}

// The copy reports nothing back, and Codes.Txt is the user's only copy until another is known
// to exist: the interpreter lists the target and the listing must show a file of that name, of
// this one's size and with the time of its last change, which a copy keeps. An older Codes.Txt
// that a failed copy left in its place shows another size or time.
// The folder stands last on the line: a folder ending in a lone lead byte would have the
// interpreter take it and the closing quote for one character, and whatever followed for quoted
// text.
bool Program::storedCopyArrived(std::string_view quotedFolder) {
    ownFiles_.wrote("Path.Txt");
    RUN(Str("dir >Path.Txt " + std::string(quotedFolder)));
    soughtStamp_ = hostFileStamp("Codes.Txt");
    if (soughtStamp_) SIFOK("Codes.Txt", kListingInPlace);
    const bool arrived = soughtStamp_ && OKTMP;
    soughtStamp_.reset();
    if (arrived) {
        RUN("del Codes.Txt");
        ownFiles_.disown("Codes.Txt");
    }
    return arrived;
}

}  // namespace tolvandrick
