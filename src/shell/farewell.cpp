#include "core/ascii.h"
#include "core/program_exit.h"
#include "core/texts.h"
#include "program.h"
#include "shell/update_page.h"

namespace tolvandrick {

void Program::DOUTING(Str message) {
    // new.txt and new.bat belong to no flow of this program; they go too, as they always have.
    RUN("del codes.txt learn.txt new.txt path.txt fixit.bat new.bat");

    if (!message.empty()) console_.writeLine(message);
    console_.writeLine(text::kThanks);
    console_.writeLine(text::kMadeBy);
    console_.writeLine(Str(text::kVersionLabel) + ShortString<20>(text::kBanben).view());
    console_.writeLine(text::kUpgradePrompt);

    // A key without a character reads as 0 here; its second code is never asked for.
    CH = console_.readKey();
    CH = static_cast<std::uint8_t>(ascii::upcase(static_cast<char>(CH)));
    if (CH == 'Q') RUN(Str("explorer \"") + kUpdatePage + "\"");

    throw ProgramExit{0, ""};
}

}  // namespace tolvandrick
