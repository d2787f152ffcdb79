#include "core/texts.h"
#include "outline/location.h"
#include "outline/messages.h"
#include "outline/outside_text.h"
#include "platform/host.h"
#include "program.h"

namespace tolvandrick {
namespace {

constexpr std::string_view kFixitLines[] = {
    "@echo off",
    "%systemdrive%",
    "cd \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"",
    "dir >path.txt",
};
constexpr std::string_view kCopyDataListing =
    "copy \"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Path.Txt\"";
constexpr std::string_view kDataCodeFile =
    "\"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Codes.Txt\"";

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

    if (!typed) {
        console_.clearScreen();
        console_.writeLine(text::kRunning);
        F.openForWriting("Fixit.bat");
        for (std::string_view line : kFixitLines) F.writeLine(line);
        F.close();
        EXE("fixit.bat");
        RUN("del fixit.bat");
        RUN(kCopyDataListing);
        SIFOK("Codes.Txt", kListingInPlace);
        X = kDataCodeFile;
    } else {
        console_.clearScreen();
        console_.writeLine(text::kLocationPrompt);
        X = console_.readLine();
        if (hostUsesPosixPaths()) X = location::fromPosixShell(X, hostHomeFolder());
    }

    console_.clearScreen();
    T = 0;
    console_.writeLine(text::kRunning);
    if (outside::needsQuotes(X)) T = 1;
    X = location::spaceRule(X);
    X0 = location::bareName(X, hostUsesPosixPaths());

    // The build deletes its working copy at the end, so it must be one the copy brought in, not
    // a file of the user's that happens to lie in the working directory under that name (a bare
    // name, a path into the working directory, a location that is not there). Where the working
    // directory held no such file, whatever is there after the copy came with it. Where it did,
    // only a copy from another existing file replaces it; the data directory is known to the
    // interpreter alone, so there the earlier file counts as the user's.
    //
    // A location too long for the copy command is not copied at all: the cut command would name
    // another place (a folder of the user's, say, whose files would land on the working
    // directory's), and what lies here under the bare name stays the user's.
    const std::string copy = typed ? location::copyText(X, T == 1) : "copy " + X.str();
    const bool whole = copy.size() <= Str::capacity();
    bool ownFileThere = hostIsFile(X0);
    if (typed && ownFileThere && whole) {
        std::string source = outside::unquoted(X);
        ownFileThere = !hostIsFile(source) || hostSameFile(source, X0);
    }

    if (whole) RUN(Str(copy));
    SIFOK(X0, kListAfresh);
    if (!OKTMP) DOUTING(messages::notFound(X0));
    keepWorkingCopy_ = ownFileThere;
    buildTree();
    keepWorkingCopy_ = false;
}

}  // namespace tolvandrick
