#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/program_exit.h"
#include "core/texts.h"
#include "core/working_files.h"
#include "platform/files.h"
#include "program/program.h"
#include "shell/update_page.h"

namespace tolvandrick {

void Program::DOUTING(Str message) {
    // Only the working files this run wrote and those an earlier run left, and only files: a
    // user's file of such a name stays, and so does a folder, which del would empty. With none
    // there is nothing to run.
    std::vector<std::string_view> names;
    for (std::string_view name : working::kCleanUpNames) {
        if ((ownFiles_.holds(name) || isLeftover(name)) && hostIsPlainFile(name)) {
            names.push_back(name);
        }
    }
    const std::string cleanUp = working::cleanUpCommand(names);
    if (cleanUp.empty()) {
        console_.clearScreen();
    } else {
        RUN(cleanUp);
    }

    const auto farewell = [&] {
        if (!message.empty()) console_.writeLine(message);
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
