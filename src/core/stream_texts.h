#pragma once
// Everything the program says on its standard output and error, outside its screens, in English
// and in Chinese side by side (core/bilingual.h): the refusals of a program that cannot run, the
// command line's usage faults, its help and its version. A new refusal is one more entry here,
// said as errorLine(text::kName) (thrown as ProgramExit{1, errorLine(...), true} before the
// console is taken). They live in the unit with the CP936 execution charset, like every text.

#include "core/bilingual.h"

namespace tolvandrick::text {

// Refusals: errorLine puts "tolvandrick: " before and a line end after. Their detail ("{}")
// is given where they are said.
extern const Bilingual kNotATerminal;        // standard input is no terminal (POSIX)
extern const Bilingual kOutputNotATerminal;  // standard output is no terminal (POSIX)
extern const Bilingual kNoInterpreter;       // {} the stand-in's places, kAndBetween between them
extern const Bilingual kNoHomeFolder;        // (POSIX)
extern const Bilingual kNoTerminalSettings;  // (POSIX)
extern const Bilingual kKeyInputEnded;       // the terminal closed under the program (POSIX)
extern const Bilingual kNoCursorAddressing;  // {} the terminal's type, TERM (POSIX)
extern const Bilingual kNeedsConsole;        // input or output is no console (Windows)
extern const Bilingual kOutputFailed;        // the help or the version could not be written
extern const Bilingual kCharsetCannotShow;   // {} the terminal's charset (POSIX)

// Usage faults of the GNU command line, each followed by kTryHelp on a line of its own.
extern const Bilingual kUnrecognizedOption;  // {} the argument
extern const Bilingual kInvalidOption;       // {} the letter of a short option
extern const Bilingual kOptionTakesNoValue;  // {} the option's name
extern const Bilingual kExtraOperand;        // {} the argument
extern const Bilingual kTryHelp;

// --help: the usage line of each command line's rules, the body ("{}" the data directory's
// place) and the options of each.
extern const Bilingual kHelpUsageGnu;
extern const Bilingual kHelpUsageWindows;
extern const Bilingual kHelpBody;
extern const Bilingual kHelpOptionsGnu;
extern const Bilingual kHelpOptionsWindows;

// --version, below its first line "tolvandrick 1.0.1.0": the product and its edition, the
// copyright and the licence.
extern const Bilingual kVersionProduct;
extern const Bilingual kVersionCopyright;
extern const Bilingual kVersionLicence;

// After an answer in a Windows console window opened for the program alone; the runtime
// error's report always ends in the Chinese one, as every text of the program's own.
extern const Bilingual kPressKeyToClose;
// Between two things named in one message ("A and B").
extern const Bilingual kAndBetween;
// A terminal that places its cursor other than by ANSI (ECMA-48) sequences: {} the type.
extern const Bilingual kNotAnAnsiTerminal;

}  // namespace tolvandrick::text
