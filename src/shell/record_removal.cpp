#include "core/texts.h"
#include "platform/files.h"
#include "program/program.h"

namespace tolvandrick {

void Program::recordRemoval() {
    for (;;) {
        console_.clearScreen();
        console_.writeLine(text::kRemovalQuestion);
        console_.writeLine(text::kRemovalChoices);
        console_.placeCursor(static_cast<int>(text::kRemovalQuestion.size()) + 1, 1);
        CH = console_.readKey();
        if (CH == '0') return;
        if (CH == '1') break;
    }
    // The two md lines make sure rd always finds the data directory; the parent stays behind.
    // The letter case of each line is the one it has always had.
    RUN("md \"%userprofile%\\Application Data\\Vantoq\"");
    RUN("md \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"");
    RUN("rd /s /q \"%userprofile%\\application data\\Vantoq\\Tolvandrick\"");
    // The record of the program's own files went with them, or was asked to: it is not written
    // again.
    own_.recordRemoved();
    // rd says nothing the program could read, and a file another program holds open stays with
    // its folder: the disk tells whether the records are gone.
    const ProfilePlace records = hostProfilePlace("Application Data\\Vantoq\\Tolvandrick");
    if (records.present) DOUTING(Str(text::kRecordsRemain) + records.shown);
    DOUTING(text::kRecordsShredded);
}

}  // namespace tolvandrick
