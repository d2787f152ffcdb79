#include <optional>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/program_exit.h"
#include "core/texts.h"
#include "core/working_files.h"
#include "platform/file_record.h"
#include "platform/files.h"
#include "program/program.h"
#include "shell/update_page.h"

namespace tolvandrick {

void Program::DOUTING(Str message) {
    // Only the program's own working files, this run's and those an earlier run left, each by
    // the name the disk spells it with (a file of the user's in another letter case stays), and
    // only files: a folder, which del would empty, stays. A code file stays unless it is an
    // empty one of the program's or a working copy whose location still holds the same code:
    // what the user wrote is the only copy of it. With none there is nothing to run.
    std::vector<std::string> names;
    for (std::string_view name : working::kCleanUpNames) {
        const bool codeFile = name == "codes.txt";
        for (const std::string& spelled : hostSpellingsOf(name)) {
            if (!hostIsPlainFile(spelled)) continue;
            if (codeFile ? own_.isDisposableCodeFile(spelled) : isOwn(spelled)) {
                names.push_back(spelled);
            }
        }
    }
    const std::string cleanUp = working::cleanUpCommand(names);
    if (cleanUp.empty()) {
        console_.clearScreen();
    } else {
        RUN(cleanUp);
    }
    for (const std::string& name : names) own_.gone(name);

    const auto farewell = [&] {
        if (!message.empty()) console_.writeLine(message);
        // The outline the user keeps here stays: where it is.
        for (const std::string& spelled : hostSpellingsOf("Codes.Txt")) {
            const std::optional<FileFacts> kept = hostPlainFileFacts(spelled);
            if (kept && kept->size > 0 && kept->exactName == spelled) {
                console_.writeLine(std::string(text::kCodeFileStays) + hostShownPath(spelled));
            }
        }
        console_.writeLine(text::kThanks);
        console_.writeLine(text::kMadeBy);
        console_.writeLine(Str(text::kVersionLabel) + ShortString<20>(text::kBanben).view());
    };
    farewell();
    console_.writeLine(text::kUpgradePrompt);

    // An extended key reads as 0 here; its extended code is never asked for.
    CH = console_.readKey();
    CH = static_cast<std::uint8_t>(ascii::upcase(static_cast<char>(CH)));
    if (CH == 'Q') {
        RUN(Str("explorer \"") + kUpdatePage + "\"");
        // The page's command cleared the screen: the farewell stays on it, with the page's
        // address to copy where no browser could open it.
        farewell();
        console_.writeLine(Str(text::kUpdatePageLabel) + kUpdatePage);
    }

    throw ProgramExit{0, ""};
}

}  // namespace tolvandrick
