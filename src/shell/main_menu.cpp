/*
 * Prepares the console, shows the start-up screen once, then draws the menu and carries out one
 * key per pass. The loop has no exit of its own: DOUTING ends it by throwing ProgramExit up
 * through main.
 */
#include "core/texts.h"
#include "program.h"

namespace tolvandrick {

void Program::main() {
    INITIAL();
    for (;;) mainMenuPass();
}

void Program::INITIAL() {
    console_.highIntensity();
    console_.foreground(15);
    console_.background(0);
    // RUN clears the screen for its command, so all three come before the start-up text.
    RUN("chcp 936");
    RUN("MODE con: COLS=80 LINES=22");
    RUN(Str(text::kTitleCommand) + ShortString<20>(text::kBanben).view());

    console_.writeLine(Str(text::kVersionLabel) + ShortString<20>(text::kBanben).view());
    for (std::string_view note : text::kNew) console_.writeLine(note);
    console_.write(text::kPressAnyKey);
    console_.readKey();
}

void Program::mainMenuPass() {
    console_.clearScreen();
    for (std::string_view row : text::kMainMenu) console_.writeLine(row);
    console_.placeCursor(49, 2);
    CH = console_.readKey();
    // The cases are characters, so an extended key, read as 0, does not match '0'.
    switch (CH) {
        case '1':
            STUDY();
            break;
        case '2':
            codeFileEditing();
            break;
        case '3':
            buildRun();
            break;
        case '4':
            recordRemoval();
            break;
        case '0':
            DOUTING("");
            break;
        default:
            break;  // redrawn by the next pass
    }
}

}  // namespace tolvandrick
